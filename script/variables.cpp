/*
 * Stores script variables in scopes and serves reads and writes of them by a four-byte key made
 * from the name. A request enters the manager, which checks the token's kind, makes the key once
 * and offers it to the top local scope, the work scope and the game scope until one serves it.
 * Problems are reported and answered with 0 or an empty string, so a script keeps running after a
 * bad access. Variables must be declared first, since assignment creates none. Saving and loading
 * walk the same groups in the same field order, so the two sides must change together.
 */
#include "script/variables.h"

#include <algorithm>
#include <stdexcept>

#include "platform/error_logger.h"
#include "platform/reporter.h"
#include "platform/sj.h"
#include "script/serializer.h"

// Takes the lowest byte first and stops at the padding: the key of "#score" comes back as "#sco",
// that of "#a" as "#a".
std::string NameKeyToText(std::uint32_t key) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    char c = static_cast<char>((key >> (8 * i)) & 0xFF);
    if (c == '\0') break;
    out += c;
  }
  return out;
}

namespace {

void ReportMismatch() { ReportError("型が一致しない."_sj); }

void ReportUndeclared(const std::string& name) {
  ReportError("宣言されていない変数("_sj + name + ") にアクセスした."_sj);
}

void ReportRange(const std::string& name) {
  ReportError("変数("_sj + name + ") の添え字が宣言された範囲を超えた."_sj);
}

// Element access of one scope: absent key false; index outside the
// declared elements reported and false.
template <class Vector>
auto* Element(Vector& elements, const std::string& name, int index) {
  using Pointer = decltype(elements.data());
  // With 3 elements, indices 0 to 2 pass. A variable declared with no elements refuses every
  // index.
  if (index < 0 || static_cast<std::size_t>(index) >= elements.size()) {
    ReportRange(name);
    // A typed null, because both returns must deduce the same pointer type, const or not.
    return Pointer{nullptr};
  }
  return elements.data() + index;
}

}  // namespace

const VarData& ZVarTable::at(std::uint32_t key) const {
  auto it = find(key);
  if (it == end()) throw std::out_of_range("ZVarTable::at");
  return it->second;
}

// Inserting at the lower bound keeps the keys ascending, which the lookups depend on. The
// reference holds only until the next insertion.
VarData& ZVarTable::operator[](std::uint32_t key) {
  auto at = LowerBound(key);
  if (at != m_Items.end() && at->first == key) return m_Items[static_cast<std::size_t>(at - m_Items.cbegin())].second;
  return m_Items.insert(at, Item(key, VarData()))->second;
}

// The first declaration stands and a repeated one changes nothing. Names count as equal when their
// first four bytes match, so "#scope" after "#score" is reported as already declared.
void ZScope::Define(const std::string& name, int count) {
  std::uint32_t key = MakeNameKey(name);
  if (m_Vars.count(key)) {
    ReportError("既に宣言されている変数("_sj + name + ") を宣言した."_sj);
    return;
  }
  // A negative count gives a declared variable without elements; it also keeps the later cast to
  // an unsigned size from becoming huge.
  if (count < 0) count = 0;
  if (count > kMaxElements) {
    ReportErrorF("変数(%s) の要素数 %d は多すぎるため %d にしました."_sj, name.c_str(), count, kMaxElements);
    count = kMaxElements;
  }
  VarData& data = m_Vars[key];
  if (!name.empty() && name[0] == '#')
    data.numbers.assign(static_cast<std::size_t>(count), 0);
  else if (!name.empty() && name[0] == '$')
    data.strings.assign(static_cast<std::size_t>(count), std::string());
  else
  {
    ErrorLogger().Out("ZScope::Define");
    ErrorLogger().OutString(name);
  }
}

// False covers both an absent variable and a bad index, but only the bad index has been reported
// by then.
bool ZScope::GetNumber(ZFixed& out, std::uint32_t key, const std::string& name, int index) const {
  out = 0;
  const VarData* data = Find(key);
  if (!data) return false;
  const ZFixed* e = Element(data->numbers, name, index);
  if (!e) return false;
  out = *e;
  return true;
}

const std::string* ZScope::GetString(std::uint32_t key, const std::string& name, int index) const {
  const VarData* data = Find(key);
  return data ? Element(data->strings, name, index) : nullptr;
}

bool ZScope::SetNumber(ZFixed value, std::uint32_t key, const std::string& name, int index) {
  VarData* data = Find(key);
  if (!data) return false;
  ZFixed* e = Element(data->numbers, name, index);
  if (!e) return false;
  *e = value;
  return true;
}

bool ZScope::SetString(const std::string& value, std::uint32_t key, const std::string& name, int index) {
  VarData* data = Find(key);
  if (!data) return false;
  std::string* e = Element(data->strings, name, index);
  if (!e) return false;
  *e = value;
  return true;
}

// Writes the part of the run that overlaps the array and drops the rest without a message. With
// start -2, five values and four elements, two values are skipped and values 2 to 4 land in
// elements 0 to 2. True means the variable exists, even when nothing was written.
bool ZScope::SetNumbers(const std::vector<ZFixed>& values, std::uint32_t key, const std::string& name, int start) {
  VarData* data = Find(key);
  if (!data) return false;
  // Widened before negating, since the lowest int has no positive counterpart. A start past the
  // end makes the count negative and the loop does not run.
  std::int64_t skipped = start < 0 ? -static_cast<std::int64_t>(start) : 0;
  std::int64_t first = start < 0 ? 0 : start;
  std::int64_t count = std::min(static_cast<std::int64_t>(data->numbers.size()) - first,
                                static_cast<std::int64_t>(values.size()) - skipped);
  for (std::int64_t i = 0; i < count; ++i)
    data->numbers[static_cast<std::size_t>(first + i)] = values[static_cast<std::size_t>(skipped + i)];
  return true;
}

namespace {

// Shared by saving and loading so that both name a scope's group alike; on loading, the result
// tells whether the group is there.
bool StartScopeGroup(ZSerializer& s, int n) {
  return n >= 0 ? s.Start("VLC", n) : s.Start(n == -1 ? "VWD" : "VGM", 0);
}

}  // namespace

void ZScope::Save(ZSerializer& s, int n) const {
  s.SetMode(true);
  StartScopeGroup(s, n);
  std::uint32_t count = static_cast<std::uint32_t>(m_Vars.size());
  s.Set(count, "VarData.size()");
  for (const auto& [key, data] : m_Vars) {
    std::uint32_t k = key;
    // The serializer's calls serve both directions and take writable arguments, so a const scope
    // hands over copies.
    VarData copy = data;
    s.SetVarName(k);
    s.Set(&copy.numbers, "VarData.numbers");
    s.Set(&copy.strings, "VarData.strings");
  }
  s.End();
}

bool ZScope::Load(ZSerializer& s, int n) {
  s.SetMode(false);
  if (!StartScopeGroup(s, n)) return false;
  std::uint32_t count = 0;
  s.Set(count, "VarData.size()");
  // A count beyond the group's data stops where the data end.
  for (std::uint32_t i = 0; i < count && !s.IsGroupEmpty(); ++i) {
    std::uint32_t key = 0;
    VarData data;
    s.SetVarName(key);
    s.Set(&data.numbers, "VarData.numbers");
    s.Set(&data.strings, "VarData.strings");
    // The whole variable is replaced, both arrays included; a key read twice keeps the later data.
    m_Vars[key] = std::move(data);
  }
  s.End();
  return true;
}

// Starts with one scope, because the lookups call back() without checking for an empty stack.
ZVariableManager::ZVariableManager() : LocalScope(1) {}

void ZVariableManager::SaveState(ZSerializer& s) const {
  m_WorkScope.Save(s, -1);
  s.SetMode(true);
  s.Start("VAR", 0);
  std::uint32_t count = static_cast<std::uint32_t>(LocalScope.size());
  s.Set(count, "LocalScope.size()");
  s.End();
  for (std::size_t i = 0; i < LocalScope.size(); ++i) LocalScope[i].Save(s, static_cast<int>(i));
}

void ZVariableManager::LoadState(ZSerializer& s) {
  // ZScope::Load merges, so without this, work variables missing from the snapshot would survive
  // it.
  m_WorkScope.Clear();
  m_WorkScope.Load(s, -1);
  s.SetMode(false);
  std::uint32_t count = 0;
  if (s.Start("VAR", 0)) {
    s.Set(count, "LocalScope.size()");
    s.End();
  }
  LocalScope.clear();
  // Scopes are created only for the groups that are there, so a damaged
  // count cannot make millions of them; the stack is never left empty.
  for (std::uint32_t i = 0; i < count && i < static_cast<std::uint32_t>(INT32_MAX); ++i) {
    ZScope scope;
    // The first missing group ends the stack: a count of 5 with only groups 0 and 1 present gives
    // two scopes.
    if (!scope.Load(s, static_cast<int>(i))) break;
    LocalScope.push_back(std::move(scope));
  }
  if (LocalScope.empty()) LocalScope.emplace_back();
}

// The last scope is emptied instead of removed, so back() stays valid.
void ZVariableManager::PopLocalScope() {
  if (LocalScope.size() > 1)
    LocalScope.pop_back();
  else
    LocalScope.back().Clear();
}

void ZVariableManager::ResetLocalScopes() {
  LocalScope.resize(1);
  LocalScope.back().Clear();
}

ZFixed ZVariableManager::GetNumber(const ZValue& token) const {
  if (token.Kind() == 'n') return token.number;
  if (token.Kind() != '#') {
    ReportMismatch();
    return 0;
  }
  return GetNumberAt(MakeNameKey(token.text), token.text, zvn::FixedToInt(token.number));
}

// Reached when the inline path finds no element. If a local "#a" has 3 elements and the work
// scope's has 5, index 4 reports the local range error and then returns the work scope's element.
// When no scope serves it, the undeclared message follows any range messages.
ZFixed ZVariableManager::LookUpNumber(std::uint32_t key, const std::string& name, int index) const {
  ZFixed v = 0;
  if (LocalScope.back().GetNumber(v, key, name, index) || m_WorkScope.GetNumber(v, key, name, index) ||
      m_GameScope.GetNumber(v, key, name, index))
    return v;
  ReportUndeclared(name);
  return 0;
}

std::string ZVariableManager::GetString(const ZValue& token) const {
  if (token.Kind() == '"') return token.text.substr(1);
  if (token.Kind() != '$') {
    ReportMismatch();
    return std::string();
  }
  return GetStringAt(MakeNameKey(token.text), token.text, zvn::FixedToInt(token.number));
}

const std::string& ZVariableManager::LookUpString(std::uint32_t key, const std::string& name, int index) const {
  // Static, so that the returned reference outlives the call.
  static const std::string kEmpty;
  const std::string* v = LocalScope.back().GetString(key, name, index);
  if (!v) v = m_WorkScope.GetString(key, name, index);
  if (!v) v = m_GameScope.GetString(key, name, index);
  if (v) return *v;
  ReportUndeclared(name);
  return kEmpty;
}

// A literal token needs no check here: its text does not start with '#', so the call below reports
// a mismatch.
void ZVariableManager::SetNumber(const ZValue& token, ZFixed value) {
  SetNumberByName(value, token.text, zvn::FixedToInt(token.number));
}

void ZVariableManager::SetString(const ZValue& token, const std::string& value) {
  SetStringByName(value, token.text, zvn::FixedToInt(token.number));
}

void ZVariableManager::SetNumberByName(ZFixed value, const std::string& name, int index) {
  if (name.empty() || name[0] != '#') {
    ReportMismatch();
    return;
  }
  SetNumberAt(value, MakeNameKey(name), name, index);
}

void ZVariableManager::StoreNumber(ZFixed value, std::uint32_t key, const std::string& name, int index) {
  if (LocalScope.back().SetNumber(value, key, name, index) || m_WorkScope.SetNumber(value, key, name, index) ||
      m_GameScope.SetNumber(value, key, name, index))
    return;
  ReportUndeclared(name);
}

void ZVariableManager::SetStringByName(const std::string& value, const std::string& name, int index) {
  if (name.empty() || name[0] != '$') {
    ReportMismatch();
    return;
  }
  const std::uint32_t key = MakeNameKey(name);
  if (LocalScope.back().SetString(value, key, name, index) || m_WorkScope.SetString(value, key, name, index) ||
      m_GameScope.SetString(value, key, name, index))
    return;
  ReportUndeclared(name);
}

void ZVariableManager::SetNumbers(const ZValue& token, const std::vector<ZFixed>& values) {
  if (token.Kind() != '#') {
    ReportMismatch();
    return;
  }
  int start = zvn::FixedToInt(token.number);
  const std::uint32_t key = MakeNameKey(token.text);
  // The first scope that has the variable takes the whole run; values beyond its end do not spill
  // into the next scope.
  if (LocalScope.back().SetNumbers(values, key, token.text, start) || m_WorkScope.SetNumbers(values, key, token.text, start) ||
      m_GameScope.SetNumbers(values, key, token.text, start))
    return;
  ReportUndeclared(token.text);
}

// Replaces a reference by its present value, so later assignments do not affect the result. An
// empty token reaches the default case and becomes 0 after the message.
ZValue ZVariableManager::ToLiteral(const ZValue& token) const {
  switch (token.Kind()) {
    case '#':
      return ZValue::Number(GetNumber(token));
    case '$':
      return ZValue::String(GetString(token));
    case 'n':
    case '"':
      return token;
    default:
      ReportMismatch();
      return ZValue::Number(0);
  }
}

ZFixed ZVariableManager::GetNumberByName(const std::string& name, int index) const {
  ZValue token;
  token.number = zvn::IntToFixed(index);
  token.text = name;
  return GetNumber(token);
}
