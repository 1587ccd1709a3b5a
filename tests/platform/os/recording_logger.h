// An error logger that keeps every message and installs itself while alive.
#pragma once

#include <string>
#include <vector>

#include "platform/error_logger.h"

class RecordingLogger : public CErrorLogger {
 public:
  RecordingLogger() { SetErrorLogger(this); }
  ~RecordingLogger() override { SetErrorLogger(nullptr); }
  int OutString(const std::string& text) override {
    messages.push_back(text);
    return CErrorLogger::OutString(text);
  }
  std::vector<std::string> messages;
};
