// The save-data serializer as the script core sees it: symmetric typed
// Set calls inside groups named by a three-capital tag and an index; the
// mode decides whether Set appends the value (save) or takes it from the
// front of the group (load). The engine's ZSerialize implements it; the
// script core writes its groups through it (variables, script frames,
// in-memory files).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/plane.h"
#include "script/value.h"

class ZSerializer {
 public:
  virtual ~ZSerializer() = default;
  virtual void SetMode(bool save) = 0;
  // Opens a group; false (after the serializer's own report) when loading
  // finds no such group, so that a reader can stop before a count it
  // cannot be given.
  virtual bool Start(const char* tag, int index) = 0;
  virtual void End() = 0;
  // Loading: true when the open group has no value left.
  virtual bool IsGroupEmpty() const = 0;
  // name labels the value in the debug dump only.
  virtual void Set(std::uint32_t& value, const char* name) = 0;
  virtual void Set(int& value, const char* name) = 0;
  virtual void Set(bool& value, const char* name) = 0;
  virtual void Set(std::string& value, const char* name) = 0;
  virtual void Set(RECT& value, const char* name) = 0;
  // A variable's four-byte key.
  virtual void SetVarName(std::uint32_t& key) = 0;
  virtual void Set(std::vector<ZFixed>* values, const char* name) = 0;
  virtual void Set(std::vector<std::string>* values, const char* name) = 0;
  virtual void Set(std::vector<ZValue>* values, const char* name) = 0;
};
