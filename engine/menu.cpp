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
