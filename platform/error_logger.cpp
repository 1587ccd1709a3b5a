/*
 * Keeps the last message and, in mode 1, appends it with a time stamp to a log file or writes
 * whole line lists to files of their own. Out, OutNumber and the array forms build text and end in
 * OutString, while WriteLinesStamped only makes a file name for WriteLines. Callers reach the
 * current logger through ErrorLogger, which is the built-in one unless SetErrorLogger replaced it.
 */
#include "platform/error_logger.h"

#include <cstdarg>
#include <cstdio>

#include "platform/memory_file.h"

namespace {

CErrorLogger g_BuiltIn;
CErrorLogger* g_Current = &g_BuiltIn;

}  // namespace

CErrorLogger& ErrorLogger() { return *g_Current; }
// Null brings back the built-in logger. The pointer is only borrowed, so the object must outlive
// its use as current logger.
void SetErrorLogger(CErrorLogger* logger) { g_Current = logger ? logger : &g_BuiltIn; }

std::tm CErrorLogger::LocalTime() const {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

int CErrorLogger::Out(const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  // Longer messages are cut to 2047 bytes plus the terminator.
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return OutString(buf);
}

int CErrorLogger::OutString(const std::string& text) {
  // Stored before the mode test, so GetLastMessage works even when nothing is written.
  m_LastMessage = text;
  if (m_Mode != 1) return 0;
  std::tm tm = LocalTime();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d/%02d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  CMemoryFile file;
  if (file.Open("ErrorLog.txt", "aw+") != 0) return 1;
  int rc = file.WriteString(std::string(stamp) + " : " + text + "\n");
  bool closed = file.Close() == 0;
  return rc == 0 && closed ? 0 : 1;
}

int CErrorLogger::OutNumber(int n) { return Out("%d", n); }

int CErrorLogger::OutIntArray(const std::vector<int>& values) { return OutIntArrayTitled(values, ""); }

int CErrorLogger::OutIntArrayTitled(const std::vector<int>& values, const std::string& title) {
  std::string text = title + "[" + std::to_string(values.size()) + "]";
  for (int v : values) text.append(" ").append(std::to_string(v));
  return OutString(text);
}

int CErrorLogger::WriteLines(const std::vector<std::string>& lines, const std::string& fileName) {
  // With writing off this counts as success and creates no file.
  if (m_Mode != 1) return 0;
  std::vector<std::string> ended;
  ended.reserve(lines.size());
  for (const std::string& line : lines) ended.push_back(line + "\n");
  CMemoryFile file;
  return file.WriteLines(ZPath::Absolute(fileName), ended) == 0 ? 0 : 1;
}

int CErrorLogger::WriteLinesStamped(const std::vector<std::string>& lines, const std::string& prefix,
                                    const std::string& extension) {
  std::tm tm = LocalTime();
  char stamp[32];
  // Uses no '/' or ':' so that the stamp fits in a file name: March 7, 09:05:02 gives
  // "0307-0905-02". Calls within the same second share a name.
  std::snprintf(stamp, sizeof stamp, "%02d%02d-%02d%02d-%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  return WriteLines(lines, prefix + stamp + "." + extension);
}

int CErrorLogger::SetMode(int mode) {
  m_Mode = mode;
  return 0;
}

std::string CErrorLogger::GetLastMessage() const { return m_LastMessage; }
