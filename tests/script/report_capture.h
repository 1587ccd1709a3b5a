// The shared capture of reporter lines and logged messages, and readable
// script values in failure messages.
#pragma once

#include <ostream>

#include "script/value.h"
#include "testing/report_capture.h"

// Readable values in failure messages.
inline void PrintTo(const ZValue& v, std::ostream* os) { *os << "{" << v.number << ", \"" << v.text << "\"}"; }
