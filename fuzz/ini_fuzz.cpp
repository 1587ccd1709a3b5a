// Any bytes as an ini file: reading keys, writing one and deleting one
// must neither crash nor lose a line that the write does not change. The
// file is held, as the engine holds its settings, so the writes stay in
// memory and a run syncs nothing to disk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "script/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ZPath file = ZPath::Absolute(PutFuzzFile("GAME.INI", data, size));
  // Holding anew drops the last run's copy unwritten.
  if (ZIniFile::Hold(file) != 0) std::abort();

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
  return 0;
}
