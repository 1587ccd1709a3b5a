// Any bytes as an ini file: reading keys, writing one and deleting one
// must neither crash nor lose a line that the write does not change.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/memory_file.h"
#include "script/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/zvn_ini_fuzz_" + std::to_string(::getpid()) + ".ini";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  ZPath file = ZPath::Absolute(path);

  std::vector<std::string> before;
  ZIniFile::LoadLines(file, before);
  std::string key = before.empty() ? std::string("k") : before[0].substr(0, before[0].find('='));
  std::string s;
  ZFixed n;
  int i;
  ZIniFile::ReadString(file, key, s);
  ZIniFile::ReadNumber(file, key, n);
  ZIniFile::ReadInt(file, key, i);

  // Writing a key changes its first line or appends one; every other line
  // comes back byte for byte.
  const std::string fresh = "\x01zvn-fuzz-key";
  std::string old;
  std::vector<std::string> expected = before;
  int index = ZIniFile::FindKey(before, fresh, old);
  if (index >= 0)
    expected[static_cast<std::size_t>(index)] = fresh + "=v";
  else
    expected.push_back(fresh + "=v");
  ZIniFile::WriteString(file, fresh, "v");
  std::vector<std::string> after;
  ZIniFile::LoadLines(file, after);
  if (after != expected) std::abort();
  ZIniFile::DeleteKey(file, fresh);
  ZIniFile::DeleteKey(file, key);
  std::remove(path.c_str());
  return 0;
}
