// A folder of the fuzz target's own in the system's temporary folder: made at
// the first call, the base folder of every game-data name, and removed with
// everything in it when the process ends, so that runs leave nothing behind.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/file_path.h"

// The name is never destroyed: the clean-up at exit still reads it.
inline const std::string& FuzzFolder() {
  static const std::string& folder = *new std::string([] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zvn-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    SetBaseFolder(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(FuzzFolder(), ignored);
    });
    return pattern;
  }());
  return folder;
}

// An input that is a name up to its first NUL and, behind the NUL, the
// content of a file.
struct NamedInput {
  std::string name;
  const std::uint8_t* content = nullptr;  // null: the input has no NUL
  std::size_t contentSize = 0;
};

inline NamedInput SplitAtNul(const std::uint8_t* data, std::size_t size) {
  NamedInput in;
  std::size_t n = 0;
  while (n < size && data[n] != 0) ++n;
  in.name.assign(reinterpret_cast<const char*>(data), n);
  if (n < size) {
    in.content = data + n + 1;
    in.contentSize = size - n - 1;
  }
  return in;
}

// Writes a file (a native name relative to the folder) and returns its path.
inline std::string PutFuzzFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzFolder() + "/" + name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  out.close();
  zvn::ClearFileNameCache();
  return path;
}
