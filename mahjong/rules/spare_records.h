// Resizing a list of records that own buffers without giving the buffers
// back: records cut off a list wait in a spare list, buffers and all, for
// the next time a list grows.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace zvn {

template <typename T>
void ResizeKeepingSpares(std::vector<T>& list, std::size_t size, std::vector<T>& spare) {
  while (list.size() > size) {
    spare.push_back(std::move(list.back()));
    list.pop_back();
  }
  while (list.size() < size) {
    if (spare.empty()) {
      list.emplace_back();
    } else {
      list.push_back(std::move(spare.back()));
      spare.pop_back();
    }
  }
}

}  // namespace zvn
