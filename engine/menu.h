// The game's window menu as read from its menu file: captions in order
// (top-level entries, "."-prefixed items of the popup before them, "." a
// separator), the system-function number of each, and which item numbers
// the file defines. Only defined items are ever enabled or checked; the
// menu bar that shows them reads the model.
#pragma once

#include <array>
#include <string>
#include <vector>

class ZMenu {
 public:
  struct Item {
    std::string caption;
    int number = 0;
  };
  // One entry of the window's menu bar: a command (its identifier), a
  // separator, or a popup holding entries of its own.
  struct Entry {
    std::string caption;  // CP932, "&" marks kept
    int command = 0;
    bool separator = false;
    std::vector<Entry> items;
    bool IsPopup() const { return command == 0 && !separator; }
  };

  // The built-in default menu.
  ZMenu() { Load(""); }

  // An empty name loads ":Default.zmn". A file that cannot be read leaves
  // an empty menu.
  void Load(const std::string& fileName);
  bool IsDefined(int number) const { return number >= 1 && number <= 99 && m_Defined[number]; }
  // The menu bar from the items: a top-level caption with items after it
  // becomes a popup, one without a command entry; items before the first
  // top-level caption are dropped.
  void Build();
  const std::vector<Entry>& Bar() const { return m_Bar; }
  void EnableItem(int number, bool enabled);
  void CheckItem(int number, bool checked);
  bool IsEnabled(int number) const { return IsDefined(number) && m_Enabled[number]; }
  bool IsChecked(int number) const { return IsDefined(number) && m_Checked[number]; }

  const std::vector<Item>& Items() const { return m_Items; }
  const std::string& Description() const { return m_Description; }
  // Menu command identifiers are this plus the item number.
  static constexpr int kCommandBase = 50000;
  // The item every window menu starts with until the bar is built.
  static constexpr int kPlaceholderCommand = 50099;

 private:
  std::array<bool, 100> m_Defined{};
  std::array<bool, 100> m_Enabled{};
  std::array<bool, 100> m_Checked{};
  std::vector<Item> m_Items;
  std::string m_Description;
  std::vector<Entry> m_Bar;
};
