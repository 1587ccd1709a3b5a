// The low-level error log: keeps the last message; in mode 1 it also appends
// every message with its date and time to "ErrorLog.txt".
#pragma once

#include <ctime>
#include <string>
#include <vector>

class CErrorLogger {
 public:
  CErrorLogger() = default;
  virtual ~CErrorLogger() = default;

  // printf-style entry; messages built from data pass them through "%s".
  virtual int Out(const char* format, ...) __attribute__((format(printf, 2, 3)));
  virtual int WriteLines(const std::vector<std::string>& lines, const std::string& fileName);
  virtual int WriteLinesStamped(const std::vector<std::string>& lines, const std::string& prefix,
                                const std::string& extension);
  virtual int OutIntArrayTitled(const std::vector<int>& values, const std::string& title);
  virtual int OutIntArray(const std::vector<int>& values);
  virtual int OutNumber(int n);
  virtual int OutString(const std::string& text);
  virtual int SetMode(int mode);
  virtual std::string GetLastMessage() const;

 protected:
  // The local time of the stamps; tests fix it.
  virtual std::tm LocalTime() const;

  int m_Mode = 0;
  std::string m_LastMessage;
};

// The one global logger. Tests may install a recording logger of their own;
// passing nullptr restores the built-in one.
CErrorLogger& ErrorLogger();
void SetErrorLogger(CErrorLogger* logger);
