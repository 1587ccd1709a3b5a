// Records every reporter line and error-logger message while a test runs
// (stderr stays quiet meanwhile).
#pragma once

#include <string>
#include <vector>

#include "platform/error_logger.h"
#include "platform/reporter.h"
#include "testing/recording_logger.h"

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
  // Lines and messages together.
  std::vector<std::string> All() const {
    std::vector<std::string> all = lines;
    all.insert(all.end(), m_Logger.messages.begin(), m_Logger.messages.end());
    return all;
  }
  // A line or a message holding part.
  bool Has(const std::string& part) const {
    for (const std::string& s : All())
      if (s.find(part) != std::string::npos) return true;
    return false;
  }
  // A reporter line holding part.
  bool Contains(const std::string& part) const {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  RecordingLogger m_Logger;
};

}  // namespace zvn::testing
