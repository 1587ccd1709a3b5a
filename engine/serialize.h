// The save-data serializer: groups of little-endian 32-bit words named by a
// three-capital tag and an index, filled and emptied by symmetric typed Set
// calls; the mode decides whether Set appends (save) or takes from the
// front (load). A block is the group count, the group sizes and the groups
// back to back. Errors and warnings go to the error logger; with the debug
// flag every step is traced into "SaveData.txt" in the program folder.
//
// Loading checks every count and size against what is there: a block that
// does not fit its file is refused whole, and a value whose words are not
// all in its group is not taken (counted as a fault, so that a caller can
// refuse the whole load).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/plane.h"
#include "platform/bool_array.h"
#include "platform/file_path.h"
#include "script/serializer.h"

class ZSerialize : public ZSerializer {
 public:
  ZSerialize() = default;

  void Clear();
  void SetMode(bool save) override { m_Save = save; }
  bool IsSaveMode() const { return m_Save; }
  void SetDebug(bool on) { m_Debug = on; }
  bool IsDebug() const { return m_Debug; }

  bool Start(const char* tag, int index) override;
  bool Start(const char* tag) { return Start(tag, 0); }
  void End() override;
  bool IsGroupEmpty() const override;

  void Set(std::uint32_t& value, const char* name) override;
  void Set(int& value, const char* name) override;
  void Set(bool& value, const char* name) override;
  void Set(std::string& value, const char* name) override;
  void SetVarName(std::uint32_t& key) override;
  void Set(RECT& value, const char* name) override;
  void Set(std::vector<int>* values, const char* name);
  void Set(std::vector<ZFixed>* values, const char* name) override;
  void Set(std::vector<std::string>* values, const char* name) override;
  void Set(std::vector<ZValue>* values, const char* name) override;
  void Set(ZBoolArray* values, const char* name);

  // The block as file bytes; false (logged) when a group is malformed or
  // two groups share tag and index.
  bool Encode(std::vector<std::uint8_t>& out) const;
  // Writes the block through a temporary file renamed into place; with
  // append the file's present bytes stay in front of it.
  bool Save(const ZPath& fileName, bool append);
  // offset 0: the block from byte 0; -1: the first word is its offset;
  // above 0: from that byte. False, with no groups, when the file is
  // missing or the block does not fit it.
  bool Load(const ZPath& fileName, int offset);
  bool Decode(const std::uint8_t* data, std::size_t size, int offset);

  // Values refused since the last Clear or Load: words missing behind a
  // count or a size, lists that stopped early, missing groups, groups
  // closed with words left.
  int GetFaults() const { return m_Faults; }
  int GetGroupCount() const { return static_cast<int>(m_Groups.size()); }
  bool HasGroup(const char* tag, int index) const;

  static std::uint32_t TagWord(const char* tag);

 private:
  struct Group {
    std::vector<std::uint32_t> words;
    std::size_t read = 0;  // load: words taken from the front
    std::size_t Left() const { return words.size() - read; }
  };
  Group* Current();
  bool NoGroup(const char* error);
  // Load: the current group is empty; warns with kind and name.
  bool Exhausted(const char* kind, const char* name);
  std::uint32_t Take();
  void Put(std::uint32_t word) { m_Groups[m_Current].words.push_back(word); }
  void PutString(const std::string& text);
  // False (the words stay) when fewer than the string's words remain.
  bool TakeString(std::string& out);
  void Dump(const std::string& text) const;

  std::vector<Group> m_Groups;
  int m_Current = -1;
  bool m_Save = false;
  bool m_Debug = false;
  int m_Faults = 0;
};

namespace zvn {
// A ZFixed as the dump prints it: up to 8 fraction digits, trailing zeros
// and a bare point dropped.
std::string DumpFixed(ZFixed value);
// The dump file is emptied by the first dump of the process; tests rewind.
void ResetSerializeDump();
}  // namespace zvn
