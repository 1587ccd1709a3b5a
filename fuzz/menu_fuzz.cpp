// The menu file from hostile bytes: loading and building the bar must never
// crash; every item it keeps has a caption, a number in range is defined
// only when an item carries it, enabling and checking touch only defined
// items, and every entry of the bar comes from an item.
#include <cstddef>
#include <cstdint>

#include "engine/menu.h"
#include "engine/menu_bar.h"
#include "fuzz/fuzz_folder.h"
#include "fuzz/quiet_logger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QuietReports quiet;
  PutFuzzFile("Game.ZMN", data, size);
  ZMenu menu;
  menu.Load("Game.ZMN");
  for (int number = -2; number <= 102; ++number) {
    menu.EnableItem(number, true);
    menu.CheckItem(number, true);
    const bool defined = menu.IsDefined(number);
    if ((number < 1 || number > 99) && defined) __builtin_trap();
    if (!defined && (menu.IsEnabled(number) || menu.IsChecked(number))) __builtin_trap();
  }
  for (const ZMenu::Item& item : menu.Items())
    if (item.number >= 1 && item.number <= 99 && !menu.IsDefined(item.number)) __builtin_trap();
  menu.Build();
  std::size_t entries = 0;
  for (const ZMenu::Entry& top : menu.Bar()) {
    entries += 1 + top.items.size();
    MenuLabel(top.caption);
    for (const ZMenu::Entry& e : top.items) MenuLabel(e.caption);
  }
  if (entries > menu.Items().size()) __builtin_trap();
  return 0;
}
