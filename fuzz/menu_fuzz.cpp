// Any bytes as a menu file: reading the captions and numbers and building
// the bar must neither crash nor read or write out of bounds, and every
// entry of the bar comes from an item.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/menu.h"
#include "engine/menu_bar.h"
#include "platform/memory_file.h"
#include "platform/reporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetReportStderr(false);
  static const std::uint8_t empty = 0;
  std::string name = RegisterMemoryView(size ? data : &empty, static_cast<std::uint32_t>(size));
  ZMenu menu;
  menu.Load(name);
  menu.Build();
  std::size_t entries = 0;
  for (const ZMenu::Entry& top : menu.Bar()) {
    entries += 1 + top.items.size();
    MenuLabel(top.caption);
    for (const ZMenu::Entry& e : top.items) MenuLabel(e.caption);
  }
  if (entries > menu.Items().size()) std::abort();
  for (int n = -1; n <= 100; ++n) {
    menu.EnableItem(n, n % 2 == 0);
    menu.CheckItem(n, n % 3 == 0);
  }
  UnregisterMemoryView(name);
  return 0;
}
