// The rule table of the rule-image transitions, rules 200 to 299: entry n
// is rule 200 + n. Owned by the layer manager; the rule-wipe filter reads
// the same images and vague values.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "graphics/dib_plane.h"

struct ZTransRules {
  static constexpr int kFirst = 200;
  static constexpr int kCount = 100;

  // The index of a rule number, -1 outside 200 to 299.
  static int Index(int number) { return number >= kFirst && number < kFirst + kCount ? number - kFirst : -1; }

  // Screen-sized grey pictures, the grey value in each pixel's lowest byte;
  // null while not loaded. At most one is loaded at a time.
  std::array<std::unique_ptr<CDIBPlane>, kCount> images;
  // The width of the soft edge in grey levels.
  std::array<int, kCount> vague{};
  // Empty: the rule is undefined.
  std::array<std::string, kCount> files;
  // The index of the rule whose image is loaded; -1 for none.
  int loaded = -1;
};
