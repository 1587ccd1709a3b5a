// An error logger that drops every message: fuzz inputs are damaged on
// purpose, and their complaints would drown the fuzzer's own output.
#pragma once

#include "platform/error_logger.h"

class QuietLogger : public CErrorLogger {
 public:
  int Out(const char*, ...) override { return 0; }
};
