#include "platform/error_logger.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace {

CErrorLogger g_BuiltIn;
CErrorLogger* g_Current = &g_BuiltIn;

std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

CErrorLogger& ErrorLogger() { return *g_Current; }
void SetErrorLogger(CErrorLogger* logger) { g_Current = logger ? logger : &g_BuiltIn; }

int CErrorLogger::Out(const char* format, ...) {
  char buf[2048];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  return OutString(buf);
}

int CErrorLogger::OutString(const std::string& text) {
  m_LastMessage = text;
  if (m_Mode != 1) return 0;
  std::tm tm = LocalNow();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d/%02d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  std::FILE* f = std::fopen("ErrorLog.txt", "a");
  if (!f) return 1;
  bool ok = std::fprintf(f, "%s : %s\n", stamp, text.c_str()) >= 0;
  ok = std::fclose(f) == 0 && ok;
  return ok ? 0 : 1;
}

int CErrorLogger::OutNumber(int n) { return Out("%d", n); }

int CErrorLogger::OutIntArray(const std::vector<int>& values) { return OutIntArrayTitled(values, ""); }

int CErrorLogger::OutIntArrayTitled(const std::vector<int>& values, const std::string& title) {
  std::string text = title + "[" + std::to_string(values.size()) + "]";
  for (int v : values) text += " " + std::to_string(v);
  return OutString(text);
}

int CErrorLogger::WriteLines(const std::vector<std::string>& lines, const std::string& fileName) {
  if (m_Mode != 1) return 0;
  std::FILE* f = std::fopen(fileName.c_str(), "w");
  if (!f) return 1;
  bool ok = true;
  for (const std::string& line : lines) ok = std::fprintf(f, "%s\n", line.c_str()) >= 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  return ok ? 0 : 1;
}

int CErrorLogger::WriteLinesStamped(const std::vector<std::string>& lines, const std::string& prefix,
                                    const std::string& extension) {
  std::tm tm = LocalNow();
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d%02d-%02d%02d-%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                tm.tm_sec);
  return WriteLines(lines, prefix + stamp + "." + extension);
}

int CErrorLogger::SetMode(int mode) {
  m_Mode = mode;
  return 0;
}

std::string CErrorLogger::GetLastMessage() const { return m_LastMessage; }
