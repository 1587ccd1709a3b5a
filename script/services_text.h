// What the engine needs of the text subsystem besides the text window,
// which the executor reaches through its layer (PutText, StartInput,
// IsWaiting).
#pragma once

#include <string>

class ZBackLogInterface {
 public:
  virtual ~ZBackLogInterface() = default;
  // Empties the back log (start-up).
  virtual void Reset() = 0;
};

class ZFontManagerInterface {
 public:
  virtual ~ZFontManagerInterface() = default;
  // Loads one graphic-font definition file; they number from 2 in load order.
  virtual void AddLoad(const std::string& fileName) = 0;
};
