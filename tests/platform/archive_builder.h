// Builds folder archives and LZSS streams for the platform tests, the fuzz
// seeds and the benchmark. The engine itself only reads archives.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zvn::testing {

// A greedy LZSS encoder for the decoder's format: matches of 3 to 18 bytes
// from the last 4078 bytes, found through a hash of three bytes.
inline std::string LzssEncode(const std::string& in) {
  constexpr std::size_t kMaxDistance = 4078, kMin = 3, kMax = 18;
  std::vector<std::int64_t> last(1 << 16, -1);
  auto hash = [&](std::size_t i) {
    return (static_cast<unsigned char>(in[i]) * 0x9E37u ^ static_cast<unsigned char>(in[i + 1]) * 0x85EBu ^
            static_cast<unsigned char>(in[i + 2])) &
           0xFFFFu;
  };
  std::string out;
  std::size_t flagAt = 0;
  int item = 8;
  std::size_t i = 0;
  while (i < in.size()) {
    if (item == 8) {
      flagAt = out.size();
      out.push_back(0);
      item = 0;
    }
    std::size_t bestLen = 0, bestFrom = 0;
    if (i + kMin <= in.size()) {
      std::int64_t j = last[hash(i)];
      if (j >= 0 && i - static_cast<std::size_t>(j) <= kMaxDistance) {
        std::size_t len = 0;
        while (len < kMax && i + len < in.size() && in[static_cast<std::size_t>(j) + len] == in[i + len]) ++len;
        if (len >= kMin) {
          bestLen = len;
          bestFrom = static_cast<std::size_t>(j);
        }
      }
    }
    if (bestLen == 0) {
      out[flagAt] = static_cast<char>(out[flagAt] | (1 << item));
      out.push_back(in[i]);
      if (i + kMin <= in.size()) last[hash(i)] = static_cast<std::int64_t>(i);
      ++i;
    } else {
      std::size_t pos = (4078 + bestFrom) & 4095;
      out.push_back(static_cast<char>(pos & 0xFF));
      out.push_back(static_cast<char>(((pos >> 4) & 0xF0) | (bestLen - kMin)));
      for (std::size_t k = 0; k < bestLen; ++k)
        if (i + k + kMin <= in.size()) last[hash(i + k)] = static_cast<std::int64_t>(i + k);
      i += bestLen;
    }
    ++item;
  }
  return out;
}

// The same byte transform the reader undoes: XOR 0xA5, then rotate left 3.
inline std::string ScrambledImage(const std::string& content) {
  std::string out = "ZPK1";
  for (char c : content) {
    unsigned x = static_cast<unsigned char>(c) ^ 0xA5u;
    out.push_back(static_cast<char>((x << 3 | x >> 5) & 0xFF));
  }
  return out;
}

struct ArchiveItem {
  std::string name;
  std::string content;
  bool packed = false;
  // Overrides for damaged archives.
  std::optional<std::uint32_t> offset = std::nullopt;
  std::optional<std::uint32_t> unpackedSize = std::nullopt;
  std::optional<std::uint32_t> storedSize = std::nullopt;
};

inline void PutLe32(std::string& out, std::size_t at, std::uint32_t v) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<char>(v >> (8 * k) & 0xFF);
}

// kind 1 "kestpack", 2 "kestpkEx", 3 "kestpkDx". Data follow the table in
// item order (kind 1 always stores raw).
inline std::string BuildArchive(int kind, const std::vector<ArchiveItem>& items) {
  const char* magic = kind == 1 ? "kestpack" : kind == 2 ? "kestpkEx" : "kestpkDx";
  std::size_t entrySize = kind == 1 ? 40 : kind == 2 ? 44 : 268;
  std::size_t nameSize = kind == 3 ? 256 : 32;
  std::string out(magic, 8);
  out.resize(12 + items.size() * entrySize, '\0');
  PutLe32(out, 8, static_cast<std::uint32_t>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ArchiveItem& it = items[i];
    std::string stored = (it.packed && kind != 1) ? LzssEncode(it.content) : it.content;
    std::size_t e = 12 + i * entrySize;
    std::memcpy(&out[e], it.name.data(), std::min(it.name.size(), nameSize));
    auto offset = static_cast<std::uint32_t>(out.size());
    PutLe32(out, e + nameSize, it.offset.value_or(offset));
    PutLe32(out, e + nameSize + 4, it.unpackedSize.value_or(static_cast<std::uint32_t>(it.content.size())));
    if (kind != 1) PutLe32(out, e + nameSize + 8, it.storedSize.value_or(static_cast<std::uint32_t>(stored.size())));
    out += stored;
  }
  return out;
}

}  // namespace zvn::testing
