// The services of the match that the rules, the computer player and the
// wall builder reach: the on-screen debug monitor, the script variables and
// the match settings. The match installs its objects at start-up; until then
// (and in tests that install nothing) null objects answer: the monitor shows
// nothing, variables read 0 and store nothing, and the settings keep their
// initial values.
#pragma once

#include <cstdarg>
#include <cstdio>

// The match's debug monitor, seen from the rules: keyed text rows, small
// digit glyphs and pictures. Nothing flows back to the caller.
class ZDebugMonitorSink {
 public:
  virtual ~ZDebugMonitorSink() = default;
  // Shows "key:text" (the text alone for an empty key) on the key's row.
  virtual void WriteLine(const char* key, const char* text) {}
  virtual void ShowNumber(int itemId, int value, int x, int y) {}
  virtual void HideGlyphs(int itemId) {}  // -1 removes all
  virtual void ShowImage(int itemId, int n, int x, int y) {}
  virtual void HideImage(int itemId) {}  // -1 removes all

  // Formats into a 2 KB buffer (longer text is cut) and writes the row.
  void Printf(const char* key, const char* format, ...) __attribute__((format(printf, 3, 4))) {
    char buffer[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    WriteLine(key, buffer);
  }
  void WriteInt(const char* key, int value) { Printf(key, "%d", value); }
  void WriteDouble(const char* key, double value) { Printf(key, "%f", value); }
};

// Numeric script variables by name, in script numbers (1.0 = 100000000).
class ZMJVariableStore {
 public:
  virtual ~ZMJVariableStore() = default;
  virtual long long GetNumberByName(const char* name, int index) const { return 0; }
  virtual void SetNumberByName(long long value, const char* name, int index) {}
};

// The match settings, read only. The defaults are the settings' initial
// values.
class ZMJMetaFlags {
 public:
  virtual ~ZMJMetaFlags() = default;
  virtual bool IsFreePlay() const { return false; }  // native mode 110: no items
  virtual bool IsAutoPlay() const { return true; }
  virtual bool IsDebug() const { return false; }
  virtual bool IsComSelect() const { return false; }
  virtual bool IsComOpen() const { return false; }
  virtual int GetDifficulty() const { return 1; }  // 0 EASY, 1 NORMAL, 2 HARD
  virtual bool IsNoStack() const { return false; }  // no rigging at all
  virtual bool IsAssist() const { return false; }
};

// The installed services; nullptr restores the null object.
ZDebugMonitorSink& DebugMonitor();
void SetDebugMonitor(ZDebugMonitorSink* monitor);
ZMJVariableStore& MJVariables();
void SetMJVariables(ZMJVariableStore* variables);
const ZMJMetaFlags& MJMeta();
void SetMJMeta(const ZMJMetaFlags* meta);
