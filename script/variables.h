// Script variables: scopes of numeric ('#') and string ('$') arrays, and the
// manager that looks a name up through the top local scope, the work scope
// and the game scope, in that order.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/value.h"

class ZSerializer;

// The first four bytes of a name, zero-padded, read little-endian: the
// identity of variables, labels and definition lines.
inline std::uint32_t MakeNameKey(std::string_view name) {
  std::uint32_t key = 0;
  for (std::size_t i = 0; i < 4 && i < name.size() && name[i] != '\0'; ++i)
    key |= static_cast<std::uint32_t>(static_cast<unsigned char>(name[i])) << (8 * i);
  return key;
}
// The key back as text, at most four characters (for messages and dumps).
std::string NameKeyToText(std::uint32_t key);

struct VarData {
  std::vector<ZFixed> numbers;
  std::vector<std::string> strings;
};

// A scope's variables by key, in ascending unsigned key order (the order of
// saving): a sorted vector, since a scope holds few variables and a lookup
// runs for every variable reference of an expression. Adding a variable
// moves the others, so an element is not held across a declaration.
class ZVarTable {
 public:
  using Item = std::pair<std::uint32_t, VarData>;
  using iterator = std::vector<Item>::iterator;
  using const_iterator = std::vector<Item>::const_iterator;

  iterator begin() { return m_Items.begin(); }
  iterator end() { return m_Items.end(); }
  const_iterator begin() const { return m_Items.begin(); }
  const_iterator end() const { return m_Items.end(); }
  std::size_t size() const { return m_Items.size(); }
  bool empty() const { return m_Items.empty(); }
  void clear() { m_Items.clear(); }

  const_iterator find(std::uint32_t key) const {
    auto it = LowerBound(key);
    return it != m_Items.end() && it->first == key ? it : m_Items.end();
  }
  iterator find(std::uint32_t key) {
    auto it = m_Items.begin() + (LowerBound(key) - m_Items.cbegin());
    return it != m_Items.end() && it->first == key ? it : m_Items.end();
  }
  std::size_t count(std::uint32_t key) const { return find(key) == end() ? 0 : 1; }
  const VarData& at(std::uint32_t key) const;
  // The variable of this key, added empty when absent.
  VarData& operator[](std::uint32_t key);

 private:
  const_iterator LowerBound(std::uint32_t key) const {
    // Few variables a scope: a linear scan beats halving on these sizes.
    if (m_Items.size() <= 8) {
      auto it = m_Items.begin();
      while (it != m_Items.end() && it->first < key) ++it;
      return it;
    }
    return std::lower_bound(m_Items.begin(), m_Items.end(), key,
                            [](const Item& item, std::uint32_t k) { return item.first < k; });
  }
  std::vector<Item> m_Items;
};

// One scope. Every access answers false when this scope did not serve it,
// so that the manager goes on with the next scope.
class ZScope {
 public:
  // A declaration's element count is cut to this many (after an error
  // line): a damaged subscript must not take all memory.
  static constexpr int kMaxElements = 1000000;
  void Define(const std::string& name, int count);
  // The key is MakeNameKey(name), made once by the manager for all scopes;
  // the name is for the messages.
  bool GetNumber(ZFixed& out, std::uint32_t key, const std::string& name, int index) const;
  // The element itself, null where the others answer false.
  const std::string* GetString(std::uint32_t key, const std::string& name, int index) const;
  bool SetNumber(ZFixed value, std::uint32_t key, const std::string& name, int index);
  bool SetString(const std::string& value, std::uint32_t key, const std::string& name, int index);
  bool SetNumbers(const std::vector<ZFixed>& values, std::uint32_t key, const std::string& name, int start);
  void Clear() { m_Vars.clear(); }
  // The variable of the key, null when this scope has none.
  const VarData* Find(std::uint32_t key) const { return const_cast<ZScope*>(this)->Find(key); }
  // Group VLC n for n >= 0, VWD for -1, VGM for -2: the count, then per
  // variable in key order its key, numbers and strings. Loading replaces
  // the variables it reads and keeps the others; false when the group is
  // missing.
  void Save(ZSerializer& s, int n) const;
  bool Load(ZSerializer& s, int n);

  // In ascending unsigned key order, the order of saving.
  const ZVarTable& Vars() const { return m_Vars; }
  ZVarTable& Vars() { return m_Vars; }

 private:
  VarData* Find(std::uint32_t key) {
    if (m_Vars.empty()) return nullptr;  // the usual local scope
    auto it = m_Vars.find(key);
    return it == m_Vars.end() ? nullptr : &it->second;
  }
  ZVarTable m_Vars;
};

class ZVariableManager {
 public:
  ZVariableManager();

  void DefineLocal(const std::string& name, int count) { LocalScope.back().Define(name, count); }
  void DefineGame(const std::string& name, int count) { m_GameScope.Define(name, count); }
  void DefineWork(const std::string& name, int count) { m_WorkScope.Define(name, count); }
  void PushLocalScope() { LocalScope.emplace_back(); }
  // The bottom scope stays: the stack is never empty.
  void PopLocalScope();
  void ClearLocalScope() { LocalScope.back().Clear(); }
  void ResetLocalScopes();

  ZFixed GetNumber(const ZValue& token) const;
  std::string GetString(const ZValue& token) const;
  void SetNumber(const ZValue& token, ZFixed value);
  // A numeric variable ('#' name) whose key is already made: the same
  // lookups and messages as through its token, without reading the name
  // unless a message needs it. The usual case, the first scope that has
  // the variable has the element, runs here without a call.
  ZFixed GetNumberAt(std::uint32_t key, const std::string& name, int index) const {
    const VarData* data = FirstVar(key);
    if (data && index >= 0 && static_cast<std::size_t>(index) < data->numbers.size())
      return data->numbers[static_cast<std::size_t>(index)];
    return LookUpNumber(key, name, index);
  }
  void SetNumberAt(ZFixed value, std::uint32_t key, const std::string& name, int index) {
    VarData* data = const_cast<VarData*>(FirstVar(key));
    if (data && index >= 0 && static_cast<std::size_t>(index) < data->numbers.size())
      data->numbers[static_cast<std::size_t>(index)] = value;
    else
      StoreNumber(value, key, name, index);
  }
  // A string variable ('$' name) by its key, as GetString reads it: the
  // element itself, or an empty string after the messages. It stays valid
  // until the variables change.
  const std::string& GetStringAt(std::uint32_t key, const std::string& name, int index) const {
    const VarData* data = FirstVar(key);
    if (data && index >= 0 && static_cast<std::size_t>(index) < data->strings.size())
      return data->strings[static_cast<std::size_t>(index)];
    return LookUpString(key, name, index);
  }
  void SetString(const ZValue& token, const std::string& value);
  void SetNumbers(const ZValue& token, const std::vector<ZFixed>& values);
  ZValue ToLiteral(const ZValue& token) const;

  // Snapshot: the work scope (VWD), the number of local scopes (VAR) and
  // each local scope from the bottom (VLC i). Loading empties the work
  // scope first and rebuilds the local scopes, at least one.
  void SaveState(ZSerializer& s) const;
  void LoadState(ZSerializer& s);
  // The persistent-variable file: the game scope (VGM), merged on loading.
  void SaveGameScope(ZSerializer& s) const { m_GameScope.Save(s, -2); }
  void LoadGameScope(ZSerializer& s) { m_GameScope.Load(s, -2); }

  ZFixed GetNumberByName(const std::string& name, int index) const;
  void SetNumberByName(ZFixed value, const std::string& name, int index);
  void SetStringByName(const std::string& value, const std::string& name, int index);

  ZScope& WorkScope() { return m_WorkScope; }
  ZScope& GameScope() { return m_GameScope; }
  const ZScope& WorkScope() const { return m_WorkScope; }
  const ZScope& GameScope() const { return m_GameScope; }

  // Never empty; the back is the running file's or subroutine's scope.
  std::vector<ZScope> LocalScope;

 private:
  // The variable of the first scope that has the key; inlined into every
  // lookup, as a call costs about as much as the lookup itself.
  [[gnu::always_inline]] const VarData* FirstVar(std::uint32_t key) const {
    if (const VarData* data = LocalScope.back().Find(key)) return data;
    if (const VarData* data = m_WorkScope.Find(key)) return data;
    return m_GameScope.Find(key);
  }
  // Through every scope, with the messages.
  ZFixed LookUpNumber(std::uint32_t key, const std::string& name, int index) const;
  const std::string& LookUpString(std::uint32_t key, const std::string& name, int index) const;
  void StoreNumber(ZFixed value, std::uint32_t key, const std::string& name, int index);

  ZScope m_WorkScope;
  ZScope m_GameScope;
};
