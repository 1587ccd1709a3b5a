// Records every reporter line and error-logger message while a test runs.
#pragma once

#include <string>
#include <vector>

#include "platform/error_logger.h"
#include "platform/reporter.h"

namespace zvn::testing {

class ReportCapture : public ZReportSink {
 public:
  ReportCapture() {
    SetReportSink(this);
    SetReportStderr(false);
    SetErrorLogger(&m_Logger);
  }
  ~ReportCapture() override {
    SetReportSink(nullptr);
    SetReportStderr(true);
    SetErrorLogger(nullptr);
  }
  bool Exists() const override { return true; }
  void Open() override {}
  void Out(const std::string& line) override { lines.push_back(line); }

  std::vector<std::string> lines;
  std::vector<std::string>& logged() { return m_Logger.messages; }

 private:
  class Logger : public CErrorLogger {
   public:
    int OutString(const std::string& text) override {
      messages.push_back(text);
      return CErrorLogger::OutString(text);
    }
    std::vector<std::string> messages;
  };
  Logger m_Logger;
};

}  // namespace zvn::testing

#include <ostream>

#include "script/value.h"

// Readable values in failure messages.
inline void PrintTo(const ZValue& v, std::ostream* os) { *os << "{" << v.number << ", \"" << v.text << "\"}"; }
