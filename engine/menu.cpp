/*
 * Turns a menu file into a flat list of captions and numbers, and that list into a nested menu
 * bar. Load replaces the items and resets the flags but leaves an earlier bar in place, so Build
 * must run after it. Enabling and checking only change flags kept by item number, so they need no
 * rebuild.
 */
#include "engine/menu.h"

#include "script/fixed.h"
#include "script/script_file.h"

void ZMenu::Load(const std::string& fileName) {
  m_Defined.fill(false);
  m_Enabled.fill(false);
  m_Checked.fill(false);
  m_Items.clear();
  m_Description.clear();
  ZScriptFile file;
  if (!file.Load(fileName.empty() ? ":Default.zmn" : fileName, 0)) return;
  file.SelectDefinition("$MNS");
  std::string caption;
  while (file.NextString(caption, "")) m_Items.push_back({caption, 0});
  file.SelectDefinition("#MNF");
  // Numbers belong to captions by position. When they run out, the remaining items keep number 0,
  // which is never a defined item.
  for (Item& item : m_Items) {
    ZFixed n = 0;
    if (!file.NextNumber(n, 0)) break;
    item.number = zvn::FixedToInt(n);
    if (item.number >= 1 && item.number <= 99) {
      m_Defined[item.number] = true;
      m_Enabled[item.number] = true;
    }
  }
  file.GetString("$MND", m_Description, "");
}

void ZMenu::EnableItem(int number, bool enabled) {
  if (IsDefined(number)) m_Enabled[number] = enabled;
}

void ZMenu::CheckItem(int number, bool checked) {
  if (IsDefined(number)) m_Checked[number] = checked;
}

void ZMenu::Build() {
  // The window's own menu holds a placeholder until the bar is built.
  std::vector<Entry> bar{Entry{"\x81\x40", kPlaceholderCommand, false, {}}};
  std::size_t topLevel = 0;
  Entry* popup = nullptr;
  // "File", ".Open", ".", ".Quit" become one popup holding a command, a separator and a command.
  for (std::size_t i = 0; i < m_Items.size(); ++i) {
    const Item& item = m_Items[i];
    if (item.caption.empty() || item.caption[0] != '.') {
      const bool hasItems = i + 1 < m_Items.size() && !m_Items[i + 1].caption.empty() && m_Items[i + 1].caption[0] == '.';
      Entry entry{item.caption, hasItems ? 0 : kCommandBase + item.number, false, {}};
      auto at = bar.insert(bar.begin() + static_cast<std::ptrdiff_t>(topLevel++), std::move(entry));
      // Inserting into the bar can move its entries, so the pointer is renewed after each
      // insertion. Adding to the popup's own list does not move the bar.
      popup = hasItems ? &*at : nullptr;
      continue;
    }
    if (!popup) continue;
    if (item.caption == ".") {
      popup->items.push_back(Entry{"", 0, true, {}});
    } else {
      popup->items.push_back(Entry{item.caption.substr(1), kCommandBase + item.number, false, {}});
    }
  }
  std::erase_if(bar, [](const Entry& e) { return e.command == kPlaceholderCommand; });
  m_Bar = std::move(bar);
}
