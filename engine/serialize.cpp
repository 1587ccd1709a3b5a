/*
 * Keeps state as groups of 32-bit words, each headed by a tag and an index, and uses the same Set
 * calls for saving and loading. Start opens a group, the Set calls append to it or take from it,
 * and End closes it. The words carry no type or name, so a reader must make its Set calls in the
 * order and with the types used for saving. Data that runs out or does not fit raises m_Faults
 * instead of stopping the reader. Encode and Decode convert the groups to and from bytes, and Save
 * and Load do the same with a file.
 */
#include "engine/serialize.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/error_logger.h"
#include "platform/file_writer.h"
#include "platform/sj.h"

namespace {

// False until the first dump, which overwrites the old SaveData.txt; later dumps append. It is
// shared by all serializers, so their traces end up in one file.
bool g_DumpStarted = false;

std::string Unsigned(std::uint32_t v) { return std::to_string(v); }

// Reverses TagWord for messages. A zero byte ends the text, so tags shorter than four characters
// come back without padding.
std::string TagText(std::uint32_t word) {
  std::string s;
  for (int i = 0; i < 4; ++i) {
    const char c = static_cast<char>((word >> (8 * i)) & 0xFF);
    if (c == 0) break;
    s += c;
  }
  return s;
}

// Puts the word together byte by byte, lowest first, so the data needs no alignment and the result
// does not depend on the machine's byte order.
std::uint32_t ReadWord(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
         (std::uint32_t{p[3]} << 24);
}

void AppendWord(std::vector<std::uint8_t>& out, std::uint32_t w) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
}

}  // namespace

namespace zvn {

// Writes a fixed-point number with eight decimals as plain decimal text, without trailing zeros:
// -150000000 becomes "-1.5" and 200000000 becomes "2".
std::string DumpFixed(ZFixed value) {
  const bool negative = value < 0;
  // The negation is done unsigned because the most negative value has no positive counterpart in
  // the signed type.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string text = std::to_string(magnitude / 100000000u);
  std::string fraction = std::to_string(magnitude % 100000000u);
  // Restores the leading zeros that to_string drops: a value of 5 has the fraction "00000005" and
  // prints as 0.00000005.
  fraction.insert(0, 8 - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return negative && magnitude != 0 ? "-" + text : text;
}

void ResetSerializeDump() { g_DumpStarted = false; }

}  // namespace zvn

// Packs the first four characters, the first one in the lowest byte. Shorter tags are filled with
// zeros and a null tag gives 0. Tags that differ only after the fourth character are the same tag.
std::uint32_t ZSerialize::TagWord(const char* tag) {
  std::uint32_t word = 0;
  for (int i = 0; i < 4 && tag && tag[i]; ++i) word |= std::uint32_t{static_cast<std::uint8_t>(tag[i])} << (8 * i);
  return word;
}

void ZSerialize::Dump(const std::string& text) const {
  if (!m_Debug) return;
  const std::string path = GetBaseFolder() + "SaveData.txt";
  std::FILE* f = std::fopen(path.c_str(), g_DumpStarted ? "a" : "w");
  g_DumpStarted = true;
  if (!f) return;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// Drops the groups and the fault count and leaves the object in load mode, so save mode has to be
// set again before groups can be added.
void ZSerialize::Clear() {
  m_Groups.clear();
  m_Current = -1;
  m_Save = false;
  m_Faults = 0;
  if (m_Debug) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    Dump("\n[" + std::string(stamp) + "] : <<< Clear >>>\n");
  }
}

// The open group is kept as an index, not a pointer, because adding a group may move the vector's
// elements. Null means that no group is open.
ZSerialize::Group* ZSerialize::Current() {
  return m_Current >= 0 && m_Current < static_cast<int>(m_Groups.size()) ? &m_Groups[m_Current] : nullptr;
}

// Groups do not nest: a Start while one is open is refused and the open one stays current. Loading
// looks a group up by tag and index, not by position, so groups may be read in another order than
// they were saved.
bool ZSerialize::Start(const char* tag, int index) {
  if (Current()) {
    ErrorLogger().Out("Err. ZSerialize::Start(...)");
    return false;
  }
  const std::uint32_t tagWord = TagWord(tag);
  const std::uint32_t indexWord = static_cast<std::uint32_t>(index);
  bool found = false;
  if (m_Save) {
    // The tag and index become words 0 and 1 of the group. A repeated pair is accepted here, but
    // Encode will refuse it.
    m_Groups.push_back(Group{{tagWord, indexWord}, 0});
    m_Current = static_cast<int>(m_Groups.size()) - 1;
    found = true;
  } else {
    for (std::size_t i = 0; i < m_Groups.size(); ++i) {
      Group& g = m_Groups[i];
      // A read cursor of 0 marks a group not opened yet. Opening sets it to 2, past tag and index,
      // so each group can be read once per load; a second Start for it counts as a fault.
      if (g.read == 0 && g.words.size() >= 2 && g.words[0] == tagWord && g.words[1] == indexWord) {
        g.read = 2;
        m_Current = static_cast<int>(i);
        found = true;
        break;
      }
    }
    if (!found) {
      ++m_Faults;
      ErrorLogger().Out("%s%s:%d%s", "Err. ZSerialize::Start(...) データ群("_sj, TagText(tagWord).c_str(), index,
                        ")がありません."_sj);
    }
  }
  Dump(std::string("→→ "_sj) + TagText(tagWord) + "[" + Unsigned(indexWord) + "]\n");
  return found;
}

// Closes the group whatever the checks find. When saving, a size of 2 means that nothing followed
// the tag and index; that is only logged, and the group stays in the data.
void ZSerialize::End() {
  if (Group* g = Current()) {
    if (m_Save && g->words.size() == 2)
      ErrorLogger().Out("%s", "Warning. シリアライズでセーブデータがないのにセーブしようとしている."_sj);
    else if (!m_Save && g->Left() > 0) {
      // The reader and the data disagree on the group's layout.
      ++m_Faults;
      ErrorLogger().Out("%s", "Warning. シリアライズでセーブしたデータと同数のロードが行われていない."_sj);
    }
  }
  m_Current = -1;
}

// Lets a reader go on until the group has no words left, without causing a fault. With no group
// open the answer is true as well.
bool ZSerialize::IsGroupEmpty() const {
  if (m_Current < 0 || m_Current >= static_cast<int>(m_Groups.size())) return true;
  return m_Groups[m_Current].Left() == 0;
}

// Ignores the read cursor, so it also finds a group that has been read already and that Start
// would not open again. Asking counts no fault, which makes it the way to test for an optional
// group.
bool ZSerialize::HasGroup(const char* tag, int index) const {
  const std::uint32_t t = TagWord(tag);
  for (const Group& g : m_Groups)
    if (g.words.size() >= 2 && g.words[0] == t && g.words[1] == static_cast<std::uint32_t>(index)) return true;
  return false;
}

// Guards the Set methods: true means there is nothing to work on and the value stays as it is. It
// adds no fault, since a Start that found no group has already counted one.
bool ZSerialize::NoGroup(const char* error) {
  if (Current()) return false;
  ErrorLogger().Out("%s", error);
  return true;
}

// Indexes the open group directly, so NoGroup must have been passed first. False promises one more
// word only; readers of longer values check the rest themselves.
bool ZSerialize::Exhausted(const char* kind, const char* name) {
  if (m_Groups[m_Current].Left() > 0) return false;
  ++m_Faults;
  ErrorLogger().Out("%s%s:%s)", "Warning. シリアライズで無視された変数("_sj, kind, name ? name : "");
  return true;
}

// Takes the next word without any check. Callers must have made sure that a group is open and that
// a word is left.
std::uint32_t ZSerialize::Take() {
  Group& g = m_Groups[m_Current];
  return g.words[g.read++];
}

// Writes the number of text words, then the bytes packed four to a word. The extra word in the
// count guarantees a closing zero byte: "abcd" is stored as 2, the four letters, 0, and an empty
// text as 1, 0. A string thus takes at least two words, which the list readers rely on.
void ZSerialize::PutString(const std::string& text) {
  const std::string cut(text.c_str());  // a zero byte ends the text
  const std::uint32_t n = static_cast<std::uint32_t>(cut.size() / 4 + 1);
  Put(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t w = 0;
    for (std::uint32_t b = 0; b < 4; ++b) {
      const std::size_t at = i * 4 + b;
      if (at < cut.size()) w |= std::uint32_t{static_cast<std::uint8_t>(cut[at])} << (8 * b);
    }
    Put(w);
  }
}

// Both faults leave out unchanged, but a count that is too large has been consumed by then.
bool ZSerialize::TakeString(std::string& out) {
  Group& g = m_Groups[m_Current];
  if (g.Left() == 0) {
    ++m_Faults;
    return false;
  }
  const std::uint32_t n = Take();
  if (n > g.Left()) {
    ++m_Faults;
    return false;
  }
  out.clear();
  bool ended = false;
  // Takes all n words even after the zero byte has ended the text, so that the cursor stands at
  // the next value.
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t w = Take();
    for (int b = 0; b < 4 && !ended; ++b) {
      const char c = static_cast<char>((w >> (8 * b)) & 0xFF);
      if (c == 0)
        ended = true;
      else
        out += c;
    }
  }
  return true;
}

// Loading from a used-up group gives 0 and a fault, and the method returns before the trace line.
void ZSerialize::Set(std::uint32_t& value, const char* name) {
  if (NoGroup("Err. ZSerialize::Set(DWORD &)")) return;
  if (m_Save) {
    Put(value);
  } else {
    if (Exhausted("DWORD", name)) {
      value = 0;
      return;
    }
    value = Take();
  }
  Dump(" DWD:" + std::string(name) + " " + Unsigned(value) + "\n");
}

// Negative numbers pass through the unsigned word unchanged: -1 is stored as 4294967295 and read
// back as -1.
void ZSerialize::Set(int& value, const char* name) {
  if (NoGroup("Err. ZSerialize::Set(int &)")) return;
  if (m_Save) {
    Put(static_cast<std::uint32_t>(value));
  } else {
    if (Exhausted("int", name)) {
      value = 0;
      return;
    }
    value = static_cast<int>(Take());
  }
  Dump(" Int:" + std::string(name) + " " + std::to_string(value) + "\n");
}

// Takes a full word for one flag; on loading, each value other than 0 is true.
void ZSerialize::Set(bool& value, const char* name) {
  if (NoGroup("Err. ZSerialize::Set(bool &)")) return;
  if (m_Save) {
    Put(value ? 1u : 0u);
  } else {
    if (Exhausted("bool", name)) {
      value = false;
      return;
    }
    value = Take() != 0;
  }
  Dump(" Bol:" + std::string(name) + " " + (value ? "true" : "false") + "\n");
}

// A text whose length does not fit ends up empty; TakeString has counted the fault.
void ZSerialize::Set(std::string& value, const char* name) {
  if (NoGroup("Err. ZSerialize::Set(string &)")) return;
  if (m_Save) {
    PutString(value);
  } else {
    if (Exhausted("string", name)) {
      value.clear();
      return;
    }
    if (!TakeString(value)) value.clear();
  }
  Dump(" Str:" + std::string(name) + " " + value + "\n");
}

// Stores the key as a plain word, like the DWORD form, but the trace shows it as its characters.
void ZSerialize::SetVarName(std::uint32_t& key) {
  if (NoGroup("Err. ZSerialize::SetVarName(DWORD &)")) return;
  if (m_Save) {
    Put(key);
  } else {
    if (m_Groups[m_Current].Left() == 0) {
      ++m_Faults;
      ErrorLogger().Out("%s", "Warning. シリアライズで無視された変数(VAR)"_sj);
      key = 0;
      return;
    }
    key = Take();
  }
  Dump("変数:"_sj + TagText(key) + "\n");
}

// Loads all four sides or none: with fewer than four words left the rectangle keeps its values and
// the words stay unread.
void ZSerialize::Set(RECT& value, const char* name) {
  if (NoGroup("Err. ZSerialize::Set(RECT &)")) return;
  if (m_Save) {
    Put(static_cast<std::uint32_t>(value.left));
    Put(static_cast<std::uint32_t>(value.top));
    Put(static_cast<std::uint32_t>(value.right));
    Put(static_cast<std::uint32_t>(value.bottom));
  } else {
    if (m_Groups[m_Current].Left() < 4) {
      ++m_Faults;
      ErrorLogger().Out("%s%s)", "Warning. シリアライズ中無視された変数(RECT:"_sj, name);
      return;
    }
    value.left = static_cast<int>(Take());
    value.top = static_cast<int>(Take());
    value.right = static_cast<int>(Take());
    value.bottom = static_cast<int>(Take());
  }
  Dump(" Rct:" + std::string(name) + " (" + std::to_string(value.left) + "," + std::to_string(value.top) + ")-(" +
       std::to_string(value.right) + "," + std::to_string(value.bottom) + ")\n");
}

// Stored as the count followed by the elements. The list is emptied before the checks, so a failed
// load leaves it empty.
void ZSerialize::Set(std::vector<int>* values, const char* name) {
  if (NoGroup("Err. ZSerialize::Set(vector<int> *)")) return;
  if (m_Save) {
    Put(static_cast<std::uint32_t>(values->size()));
    for (int v : *values) Put(static_cast<std::uint32_t>(v));
  } else {
    values->clear();
    if (Exhausted("vector<int>", name)) return;
    const std::uint32_t count = Take();
    // Checked before the loop because Take has no check of its own: a count of 5 with 3 words left
    // is refused.
    if (count > m_Groups[m_Current].Left()) {
      ++m_Faults;
      return;
    }
    for (std::uint32_t i = 0; i < count; ++i) values->push_back(static_cast<int>(Take()));
  }
  std::string line = "vInt:" + std::string(name) + "[" + std::to_string(values->size()) + "] ";
  for (int v : *values) line += std::to_string(v) + ", ";
  Dump(line + "\n");
}

// Each number takes two words, the low half first, so a list of 3 occupies 7 words with its count.
void ZSerialize::Set(std::vector<ZFixed>* values, const char* name) {
  if (NoGroup("Err. ZSerialize::Set(vector<__int64> *)")) return;
  if (m_Save) {
    Put(static_cast<std::uint32_t>(values->size()));
    for (ZFixed v : *values) {
      Put(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
      Put(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
    }
  } else {
    values->clear();
    if (Exhausted("vector<__int64>", name)) return;
    const std::uint32_t count = Take();
    // Multiplied in 64 bits, since a count of 2147483648 doubled would wrap to 0 in 32 bits and
    // pass.
    if (std::uint64_t{count} * 2 > m_Groups[m_Current].Left()) {
      ++m_Faults;
      return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t low = Take();
      const std::uint64_t high = Take();
      values->push_back(static_cast<ZFixed>(low | (high << 32)));
    }
  }
  std::string line = "vI64:" + std::string(name) + "[" + std::to_string(values->size()) + "] ";
  for (ZFixed v : *values) line += zvn::DumpFixed(v) + ", ";
  Dump(line + "\n");
}

// Unlike the number lists, this one is not emptied first: when the count is missing or too large,
// the list keeps its old contents.
void ZSerialize::Set(std::vector<std::string>* values, const char* name) {
  if (NoGroup("Err. ZSerialize::Set(vector<string> *)")) return;
  if (m_Save) {
    Put(static_cast<std::uint32_t>(values->size()));
    for (const std::string& s : *values) PutString(s);
  } else {
    if (Exhausted("vector<string>", name)) return;
    const std::uint32_t count = Take();
    // Every element takes at least two words.
    if (std::uint64_t{count} * 2 > m_Groups[m_Current].Left()) {
      ++m_Faults;
      ErrorLogger().Out("Err. ZSerialize::Set(vector<string> *)");
      return;
    }
    values->resize(count);
    for (std::string& s : *values) {
      if (!TakeString(s)) {
        ErrorLogger().Out("Err. ZSerialize::Set(vector<string> *)");
        return;
      }
    }
  }
  std::string line = "vStr:" + std::string(name) + "[" + std::to_string(values->size()) + "] ";
  for (const std::string& s : *values) line += s + ", ";
  Dump(line + "\n");
}

// All texts come first and then all numbers, so loading needs two passes. Two values are stored as
// 2, text, text, low, high, low, high.
void ZSerialize::Set(std::vector<ZValue>* values, const char* name) {
  if (NoGroup("Err. ZSerialize::Set(vector<ZValue> *)")) return;
  if (m_Save) {
    Put(static_cast<std::uint32_t>(values->size()));
    for (const ZValue& v : *values) PutString(v.text);
    for (const ZValue& v : *values) {
      Put(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v.number)));
      Put(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v.number) >> 32));
    }
  } else {
    if (m_Groups[m_Current].Left() == 0) {
      ++m_Faults;
      ErrorLogger().Out("%s%s)", "Warning. シリアライズで無視された変数(vector<ZValue>:"_sj, name);
      return;
    }
    const std::uint32_t count = Take();
    // Each element: at least two words of text and two of number.
    if (std::uint64_t{count} * 4 > m_Groups[m_Current].Left()) {
      ++m_Faults;
      ErrorLogger().Out("Err. ZSerialize::Set(vector<ZValue> *)");
      return;
    }
    values->resize(count);
    for (ZValue& v : *values) {
      if (!TakeString(v.text)) {
        ErrorLogger().Out("Err. ZSerialize::Set(vector<ZValue> *)");
        return;
      }
    }
    // The earlier check assumed the shortest possible texts. Longer ones may have used up words
    // meant for the numbers, so the rest is measured again.
    if (std::uint64_t{count} * 2 > m_Groups[m_Current].Left()) {
      ++m_Faults;
      ErrorLogger().Out("Err. ZSerialize::Set(vector<ZValue> *)");
      return;
    }
    for (ZValue& v : *values) {
      const std::uint64_t low = Take();
      const std::uint64_t high = Take();
      v.number = static_cast<ZFixed>(low | (high << 32));
    }
  }
  std::string line = "vVal:" + std::string(name) + "[" + std::to_string(values->size()) + "] ";
  for (const ZValue& v : *values) line += v.text + ":" + zvn::DumpFixed(v.number) + ", ";
  Dump(line + "\n");
}

// Stored as the number of bits followed by the packed words. Loading derives the number of words
// from the bit count, so both must agree when saving.
void ZSerialize::Set(ZBoolArray* values, const char* name) {
  if (NoGroup("Err. ZSerialize::Set(ZBoolArray *")) return;
  if (m_Save) {
    Put(values->GetBitCount());
    for (std::uint32_t w : values->GetWords()) Put(w);
  } else {
    if (Exhausted("ZBoolArray", name)) return;
    Group& g = m_Groups[m_Current];
    // Only looks at the bit count without taking it, which is why the check below subtracts one
    // word. A refusal leaves the array and the cursor as they were.
    const std::uint32_t bits = g.words[g.read];
    // Rounds up to whole words: 32 bits need 1 word, 33 need 2. The sum is made in 64 bits so that
    // a huge count cannot wrap.
    const std::uint64_t words = (std::uint64_t{bits} + 31) / 32;
    if (words > g.Left() - 1) {
      ++m_Faults;
      return;
    }
    Take();
    values->Resize(bits);
    std::vector<std::uint32_t>& out = values->GetWords();
    for (std::uint64_t i = 0; i < words; ++i) {
      const std::uint32_t w = Take();
      if (i < out.size()) out[i] = w;
    }
    // Bits above the count stay clear.
    if (bits % 32 != 0 && !out.empty()) out.back() &= (1u << (bits % 32)) - 1;
  }
  std::string line = "vBol:" + std::string(name) + "[" + std::to_string(values->GetBitCount()) + "] ";
  for (std::uint32_t i = 0; i < values->GetBitCount(); ++i) line += values->Get(i) ? 'o' : '.';
  Dump(line + "\n");
}

// Lays the block out as the number of groups, the size of each group, then the words of the groups
// in order. Two groups of 3 and 5 words give 1 + 2 + 8 = 11 words, or 44 bytes. On failure out is
// left untouched.
bool ZSerialize::Encode(std::vector<std::uint8_t>& out) const {
  for (std::size_t i = 0; i < m_Groups.size(); ++i) {
    if (m_Groups[i].words.size() < 2) {
      ErrorLogger().Out("Err2. ZSerialize::Save(...)");
      return false;
    }
    // Start identifies a group by tag and index alone, so two groups with the same pair could not
    // be told apart on loading.
    for (std::size_t j = i + 1; j < m_Groups.size(); ++j) {
      if (m_Groups[j].words.size() >= 2 && m_Groups[i].words[0] == m_Groups[j].words[0] &&
          m_Groups[i].words[1] == m_Groups[j].words[1]) {
        ErrorLogger().Out("Err3. ZSerialize::Save(...)");
        return false;
      }
    }
  }
  out.clear();
  AppendWord(out, static_cast<std::uint32_t>(m_Groups.size()));
  for (const Group& g : m_Groups) AppendWord(out, static_cast<std::uint32_t>(g.words.size()));
  for (const Group& g : m_Groups)
    for (std::uint32_t w : g.words) AppendWord(out, w);
  return true;
}

bool ZSerialize::Save(const ZPath& fileName, bool append) {
  if (fileName.IsEmpty()) {
    ErrorLogger().Out("Err. ZSerialize::Save(...)");
    return false;
  }
  std::vector<std::uint8_t> block;
  if (!Encode(block)) return false;
  const std::string path = fileName.IsAbsolute() ? fileName.Text() : zvn::ResolveForWrite(fileName);
  std::vector<std::uint8_t> bytes;
  // Appending reads the present file and writes it again with the block behind it. A file that
  // cannot be opened counts as empty, so the block then stands alone.
  if (append && !path.empty()) {
    std::ifstream in(path, std::ios::binary);
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bytes.insert(bytes.end(), block.begin(), block.end());
  if (path.empty() || zvn::WriteFileReplacing(path, bytes.data(), bytes.size()) != 0) {
    ErrorLogger().Out("Err5. ZSerialize::Save(%s)", fileName.Text().c_str());
    return false;
  }
  zvn::ForgetFolderListing(path);
  if (m_Debug) {
    std::string line = std::string("● "_sj) + fileName.Text() + " ●\n<< "_sj + std::to_string(m_Groups.size()) + " >>  ";
    for (const Group& g : m_Groups) line += std::to_string(g.words.size()) + ", ";
    Dump(line + "\n");
  }
  return true;
}

// Drops the old groups first, so a failed load leaves none behind. It does not touch m_Save: the
// object must be in load mode for the Set calls that follow.
bool ZSerialize::Load(const ZPath& fileName, int offset) {
  m_Groups.clear();
  m_Current = -1;
  m_Faults = 0;
  if (fileName.IsEmpty()) {
    ErrorLogger().Out("Err. ZSerialize::Load(...)");
    return false;
  }
  const std::string path = fileName.IsAbsolute() ? fileName.Text() : zvn::ResolveExisting(fileName);
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!Decode(bytes.data(), bytes.size(), offset)) return false;
  if (m_Debug) {
    std::string line = std::string("\n■ "_sj) + fileName.Text() + " ■\n<< "_sj + std::to_string(m_Groups.size()) + " >>  ";
    for (const Group& g : m_Groups) line += std::to_string(g.words.size()) + ", ";
    Dump(line + "\n");
  }
  return true;
}

// A positive offset is the byte position of the block; -1 takes that position from the first word
// of the data; 0 starts at the beginning. The sizes are checked before the groups are filled, so
// refused data leaves no groups.
bool ZSerialize::Decode(const std::uint8_t* data, std::size_t size, int offset) {
  m_Groups.clear();
  m_Current = -1;
  m_Faults = 0;
  std::size_t start = 0;
  if (offset > 0) {
    if (size < static_cast<std::size_t>(offset) + 4) return false;
    start = static_cast<std::size_t>(offset);
  } else {
    if (size < 4) return false;
    if (offset == -1) {
      start = ReadWord(data);
      // Compares by subtraction, after start is known to be within size, so a huge position cannot
      // wrap around and pass.
      if (start > size || size - start < 4) {
        ErrorLogger().Out("Err6. ZSerialize::Load(...)");
        return false;
      }
    }
  }
  const std::uint8_t* p = data + start;
  // Rounds down, so one to three stray bytes at the end are ignored.
  const std::size_t words = (size - start) / 4;
  const std::uint32_t n = ReadWord(p);
  // The count and the size table must fit: n = 2 needs 3 words. This also keeps the subtraction in
  // the later check from going below zero.
  if (std::uint64_t{n} + 1 > words) return false;
  // A 64-bit sum, so that many large sizes cannot wrap to a small total.
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t groupSize = ReadWord(p + 4 * (1 + std::size_t{i}));
    // A group holds at least its tag and index.
    if (groupSize < 2) return false;
    total += groupSize;
  }
  // Words beyond the last group are allowed; only too few are refused.
  if (total > words - 1 - n) return false;
  m_Groups.resize(n);
  // The first word after the size table. It runs on through the groups, since their words follow
  // each other without gaps.
  std::size_t at = 1 + std::size_t{n};
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t groupSize = ReadWord(p + 4 * (1 + std::size_t{i}));
    m_Groups[i].words.resize(groupSize);
    for (std::uint32_t w = 0; w < groupSize; ++w) m_Groups[i].words[w] = ReadWord(p + 4 * at++);
  }
  return true;
}
