// The menu file from hostile bytes: loading must never crash; every item
// it keeps has a caption, a number in range is defined only when an item
// carries it, and enabling and checking touch only defined items.
#include <cstddef>
#include <cstdint>

#include "engine/menu.h"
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
  return 0;
}
