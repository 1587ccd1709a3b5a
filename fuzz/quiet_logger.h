// An error logger that drops every message: fuzz inputs are damaged on
// purpose, and their complaints would drown the fuzzer's own output.
#pragma once

#include "platform/error_logger.h"
#include "platform/reporter.h"

class QuietLogger : public CErrorLogger {
 public:
  int Out(const char*, ...) override { return 0; }
};

// For one run of a target: the quiet logger, and no reporter lines on stderr.
class QuietReports {
 public:
  QuietReports() {
    SetErrorLogger(&Logger());
    SetReportStderr(false);
  }
  ~QuietReports() { SetErrorLogger(nullptr); }
  QuietReports(const QuietReports&) = delete;
  QuietReports& operator=(const QuietReports&) = delete;

 private:
  static QuietLogger& Logger() {
    static QuietLogger quiet;
    return quiet;
  }
};
