// An in-memory serializer: groups of typed values, a trace of every call
// ("VWD[0]", "DWORD VarData.size()=2", ...) to check a layout, and the
// load rules that matter here (a group opens once, an empty group gives
// defaults).
#pragma once

#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "script/fixed.h"
#include "script/serializer.h"

namespace zvn::testing {

// Start picks the current group and the Set overloads pass their value on to Value, which appends
// it when saving and takes the front item when loading. Loading uses up items and marks groups as
// opened, so what was saved can be loaded once.
class FakeSerializer : public ZSerializer {
 public:
  using Item = std::variant<std::uint32_t, int, std::string, std::vector<ZFixed>, std::vector<std::string>,
                            std::vector<ZValue>>;
  struct Group {
    std::string tag;
    int index;
    std::deque<Item> items;
    bool opened = false;
  };

  void SetMode(bool save) override { m_Save = save; }
  bool Start(const char* tag, int index) override {
    trace.push_back(std::string(tag) + "[" + std::to_string(index) + "]");
    if (m_Save) {
      // Saving adds a group even if tag and index were used before. Loading then hands out such
      // twins in the order they were saved, as the first unopened match wins.
      groups.push_back({tag, index, {}, false});
      // Adding to the vector can move its elements, which would leave an older pointer dangling,
      // so it is taken anew after each insertion.
      m_Current = &groups.back();
      return true;
    }
    for (Group& g : groups)
      if (!g.opened && g.tag == tag && g.index == index) {
        g.opened = true;
        m_Current = &g;
        return true;
      }
    m_Current = nullptr;
    return false;
  }
  void End() override { m_Current = nullptr; }
  // Also true when no group is open, for instance after a Start that found none.
  bool IsGroupEmpty() const override { return !m_Current || m_Current->items.empty(); }
  void Set(std::uint32_t& v, const char* name) override { Value(v, name, "DWORD"); }
  void Set(int& v, const char* name) override { Value(v, name, "int"); }
  void Set(std::string& v, const char* name) override { Value(v, name, "string"); }
  void Set(bool& v, const char* name) override {
    // Item has no bool, so the flag travels as an int and any number but 0 loads as true.
    int word = v ? 1 : 0;
    Value(word, name, "bool");
    v = word != 0;
  }
  void Set(RECT& v, const char* name) override {
    // A rectangle takes four int items in this order and leaves four trace lines with the same
    // name.
    for (int* side : {&v.left, &v.top, &v.right, &v.bottom}) Value(*side, name, "RECT");
  }
  void SetVarName(std::uint32_t& key) override { Value(key, "", "VAR"); }
  void Set(std::vector<ZFixed>* v, const char* name) override { Value(*v, name, "vector<__int64>"); }
  void Set(std::vector<std::string>* v, const char* name) override { Value(*v, name, "vector<string>"); }
  void Set(std::vector<ZValue>* v, const char* name) override { Value(*v, name, "vector<ZValue>"); }

  std::vector<Group> groups;
  std::vector<std::string> trace;

 private:
  // The trace is written even if no group is open, but then the value stays untouched. An item of
  // another type also leaves the value alone, yet it is still consumed so that later items keep
  // their places. Once the items run out, the value becomes the default of its type.
  template <class T>
  void Value(T& v, const char* name, const char* kind) {
    trace.push_back(std::string(kind) + " " + name);
    if (!m_Current) return;
    if (m_Save) {
      m_Current->items.push_back(v);
    } else if (!m_Current->items.empty()) {
      if (const T* p = std::get_if<T>(&m_Current->items.front())) v = *p;
      m_Current->items.pop_front();
    } else {
      v = T();
    }
  }

  bool m_Save = false;
  Group* m_Current = nullptr;
};

}  // namespace zvn::testing
