// Recording fakes of the services the mahjong code reaches: the error
// logger, the debug monitor, the script variables and the match settings.
// Each fake installs itself while it lives and restores the default after.
// Header only, so any test program that links the mahjong libraries can use
// them whatever the link order.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mahjong/rules/mj_services.h"
#include "platform/error_logger.h"

namespace zvn::testing {

// Keeps every message the code logs, formatted.
class RecordingErrorLogger : public CErrorLogger {
 public:
  RecordingErrorLogger() { SetErrorLogger(this); }
  ~RecordingErrorLogger() override { SetErrorLogger(nullptr); }
  RecordingErrorLogger(const RecordingErrorLogger&) = delete;
  RecordingErrorLogger& operator=(const RecordingErrorLogger&) = delete;

  int Out(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    m_Lines.emplace_back(buffer);
    m_LastMessage = buffer;
    return 0;
  }
  int OutString(const std::string& text) override {
    m_Lines.push_back(text);
    m_LastMessage = text;
    return 0;
  }

  bool Has(const std::string& line) const {
    for (const std::string& l : m_Lines) {
      if (l == line) return true;
    }
    return false;
  }
  void Clear() { m_Lines.clear(); }

  std::vector<std::string> m_Lines;
};

// Keeps every call of the debug monitor as one text line:
//   "key:text" for rows (the text alone for an empty key),
//   "ShowNumber(id,value,x,y)", "HideGlyphs(id)", "ShowImage(id,n,x,y)",
//   "HideImage(id)".
class RecordingDebugMonitor : public ZDebugMonitorSink {
 public:
  RecordingDebugMonitor() { SetDebugMonitor(this); }
  ~RecordingDebugMonitor() override { SetDebugMonitor(nullptr); }
  RecordingDebugMonitor(const RecordingDebugMonitor&) = delete;
  RecordingDebugMonitor& operator=(const RecordingDebugMonitor&) = delete;

  void WriteLine(const char* key, const char* text) override {
    std::string k = key ? key : "";
    m_Calls.push_back(k.empty() ? std::string(text) : k + ":" + text);
    m_Rows[k] = text;
  }
  void ShowNumber(int itemId, int value, int x, int y) override {
    m_Calls.push_back(Format("ShowNumber(%d,%d,%d,%d)", itemId, value, x, y));
  }
  void HideGlyphs(int itemId) override { m_Calls.push_back(Format("HideGlyphs(%d)", itemId)); }
  void ShowImage(int itemId, int n, int x, int y) override {
    m_Calls.push_back(Format("ShowImage(%d,%d,%d,%d)", itemId, n, x, y));
  }
  void HideImage(int itemId) override { m_Calls.push_back(Format("HideImage(%d)", itemId)); }

  std::vector<std::string> m_Calls;
  std::map<std::string, std::string> m_Rows;  // the last text of every key

 private:
  static std::string Format(const char* format, int a, int b = 0, int c = 0, int d = 0) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
  }
};

// Numeric script variables in script numbers (1.0 = 100000000); unset
// elements read 0.
class FakeVariables : public ZMJVariableStore {
 public:
  FakeVariables() { SetMJVariables(this); }
  ~FakeVariables() override { SetMJVariables(nullptr); }
  FakeVariables(const FakeVariables&) = delete;
  FakeVariables& operator=(const FakeVariables&) = delete;

  long long GetNumberByName(const char* name, int index) const override {
    auto it = m_Values.find({name, index});
    return it == m_Values.end() ? 0 : it->second;
  }
  void SetNumberByName(long long value, const char* name, int index) override {
    m_Values[{name, index}] = value;
  }
  // Integer convenience: stores value * 100000000.
  void SetInt(const char* name, int index, long long value) { m_Values[{name, index}] = value * 100000000LL; }

  std::map<std::pair<std::string, int>, long long> m_Values;
};

// Match settings with public fields.
class FakeMetaFlags : public ZMJMetaFlags {
 public:
  FakeMetaFlags() { SetMJMeta(this); }
  ~FakeMetaFlags() override { SetMJMeta(nullptr); }
  FakeMetaFlags(const FakeMetaFlags&) = delete;
  FakeMetaFlags& operator=(const FakeMetaFlags&) = delete;

  bool IsFreePlay() const override { return m_FreePlay; }
  bool IsAutoPlay() const override { return m_AutoPlay; }
  bool IsDebug() const override { return m_Debug; }
  bool IsComSelect() const override { return m_ComSelect; }
  bool IsComOpen() const override { return m_ComOpen; }
  int GetDifficulty() const override { return m_Difficulty; }
  bool IsNoStack() const override { return m_NoStack; }
  bool IsAssist() const override { return m_Assist; }

  bool m_FreePlay = false;
  bool m_AutoPlay = false;
  bool m_Debug = false;
  bool m_ComSelect = false;
  bool m_ComOpen = false;
  int m_Difficulty = 1;
  bool m_NoStack = false;
  bool m_Assist = false;
};

}  // namespace zvn::testing
