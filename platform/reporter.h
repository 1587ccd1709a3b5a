// The engine's message reporter: errors, warnings, loading notices and
// script-line traces as lines of the debug window.
#pragma once

#include <string>
#include <string_view>

// Where reporter lines go: the debug window once the shell provides it.
class ZReportSink {
 public:
  virtual ~ZReportSink() = default;
  virtual bool Exists() const = 0;
  // Opens the window; does nothing where it cannot open (full screen).
  virtual void Open() = 0;
  virtual void Out(const std::string& line) = 0;
};

// nullptr: no window; lines are dropped (stderr still sees them).
void SetReportSink(ZReportSink* sink);
// The Debug.ShowWarning gate for loading notices, warnings and traces.
void SetReportShowWarning(bool on);
bool GetReportShowWarning();
// Every line that passes the gate is also written to stderr in UTF-8.
void SetReportStderr(bool on);

void ReportLoading(const std::string& fileName);
// The system's line names the file as given (relative to the program
// folder); stderr also gets one line with the absolute places looked in.
void ReportFileNotFound(const std::string& fileName);
void ReportError(const std::string& text);
void ReportErrorF(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ReportScriptLine(int lineNumber, std::string_view text);
void ReportErrorLine(int lineNumber, std::string_view text);
void ReportText(const std::string& text);
void ReportTextF(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace zvn {

// The absolute places a game-data name is looked for: the loose file, then
// the folder archives, "(absent)" behind those that do not exist.
std::string LookupPlaces(const std::string& fileName);

}  // namespace zvn
