#include "platform/reporter.h"

#include <algorithm>
#include <cstdarg>
#include <climits>
#include <cstdio>

#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/sj.h"

namespace {

ZReportSink* g_Sink = nullptr;
bool g_ShowWarning = false;
bool g_Stderr = true;

// Formatted texts and traced lines are limited to 511 characters.
constexpr std::size_t kLineLimit = 511;

std::string Format(const char* format, va_list ap) {
  char buf[kLineLimit + 1];
  std::vsnprintf(buf, sizeof buf, format, ap);
  return buf;
}

void Emit(const std::string& line, bool openFirst) {
  if (g_Stderr) std::fprintf(stderr, "%s\n", zvn::Cp932ToUtf8(line).c_str());
  if (!g_Sink) return;
  if (openFirst) g_Sink->Open();
  if (g_Sink->Exists()) g_Sink->Out(line);
}

std::string Traced(const char* format, int lineNumber, std::string_view text) {
  // The text is printed up to its first NUL, as a C string would be.
  char buf[kLineLimit + 1];
  std::snprintf(buf, sizeof buf, format, lineNumber, static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX)),
                text.data());
  return buf;
}

// A path of native folders and game-data components, readable in UTF-8.
std::string ShownPath(const zvn::PathParts& path, std::size_t count) {
  std::string out = path.rooted ? "/" : "";
  for (std::size_t i = 0; i < count && i < path.parts.size(); ++i) {
    if (!out.empty() && out.back() != '/') out += '/';
    out += i < path.firstDataPart ? path.parts[i] : zvn::Cp932ToUtf8(path.parts[i]);
  }
  return out;
}

}  // namespace

std::string zvn::LookupPlaces(const std::string& fileName) {
  const PathParts path = SplitPath(ZPath(fileName));
  const std::size_t n = path.parts.size();
  std::string text = ShownPath(path, n);
  // The file layer then tries the archive "F.dat" of each folder F of the
  // name, up to the base folder's own.
  std::string archives;
  for (std::size_t k = n > 0 ? n - 1 : 0; k >= 1 && k >= path.firstDataPart; --k) {
    PathParts archive = path;
    archive.parts.resize(k);
    archive.parts.back() += ".dat";
    archives += archives.empty() ? "" : ", ";
    archives += ShownPath(archive, k);
    if (ResolveExisting(archive).empty()) archives += " (absent)";
  }
  return archives.empty() ? text : text + " and in " + archives;
}

void SetReportSink(ZReportSink* sink) { g_Sink = sink; }
void SetReportShowWarning(bool on) { g_ShowWarning = on; }
bool GetReportShowWarning() { return g_ShowWarning; }
void SetReportStderr(bool on) { g_Stderr = on; }

void ReportLoading(const std::string& fileName) {
  if (g_ShowWarning) Emit(">> " + fileName + " を読み込んでいます."_sj, false);
}

void ReportFileNotFound(const std::string& fileName) {
  Emit("【エラー】 ファイル "_sj + fileName + " が見つかりません."_sj, true);
  // For the game's author, where it was looked for; the window keeps the
  // system's own line.
  if (g_Stderr) std::fprintf(stderr, "zvn: looked for it as %s\n", zvn::LookupPlaces(fileName).c_str());
}

void ReportError(const std::string& text) { Emit("【エラー】 "_sj + text, true); }

void ReportErrorF(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = Format(format, ap);
  va_end(ap);
  ReportError(text);
}

void ReportWarning(const char* format, ...) {
  if (!g_ShowWarning) return;
  va_list ap;
  va_start(ap, format);
  std::string text = Format(format, ap);
  va_end(ap);
  Emit("【警告】 "_sj + text, false);
}

void ReportScriptLine(int lineNumber, std::string_view text) {
  if (g_ShowWarning) Emit(Traced("[%03d] %.*s", lineNumber, text), false);
}

void ReportErrorLine(int lineNumber, std::string_view text) {
  Emit(Traced("→ [%03d] %.*s"_sj, lineNumber, text), false);
}

void ReportText(const std::string& text) {
  if (g_ShowWarning) Emit(text, false);
}

void ReportTextF(const char* format, ...) {
  if (!g_ShowWarning) return;
  va_list ap;
  va_start(ap, format);
  std::string text = Format(format, ap);
  va_end(ap);
  Emit(text, false);
}
