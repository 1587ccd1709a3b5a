// Error loggers that keep every message: one to install with
// SetErrorLogger when the test chooses, one installed while it lives.
#pragma once

#include <string>
#include <vector>

#include "platform/error_logger.h"

namespace zvn::testing {

class RecordingLogger : public CErrorLogger {
 public:
  int OutString(const std::string& text) override {
    messages.push_back(text);
    return CErrorLogger::OutString(text);
  }
  // A message holding part.
  bool Contains(const std::string& part) const {
    for (const std::string& m : messages)
      if (m.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> messages;
};

class ScopedRecordingLogger : public RecordingLogger {
 public:
  ScopedRecordingLogger() { SetErrorLogger(this); }
  ~ScopedRecordingLogger() override { SetErrorLogger(nullptr); }
  ScopedRecordingLogger(const ScopedRecordingLogger&) = delete;
  ScopedRecordingLogger& operator=(const ScopedRecordingLogger&) = delete;
};

}  // namespace zvn::testing
