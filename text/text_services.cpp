/*
 * Holds the process-wide services that text code shares. Each getter returns the object the engine
 * has set, or a function-local static built on first use, so callers get a valid reference without
 * any set-up order.
 */
#include "text/text_services.h"

#include <algorithm>
#include <string_view>

#include "platform/cp932.h"
#include "script/variables.h"
#include "text/back_log.h"
#include "text/text_draw_info.h"
#include "text/text_layout.h"

namespace zvn {
namespace {

class ZDrawInfoMeasurer : public ZTextMeasurer {
 public:
  void Measure(const ZTextDrawInfo& draw, int* width, int* height) override { draw.Measure(width, height); }
};

// Borrowed, not owned: an object set here must outlive its use or be taken out with nullptr first.
ZBackLog* g_BackLog = nullptr;
ZVariableManager* g_Variables = nullptr;
ZTextMeasurer* g_Measurer = nullptr;
int g_Antialias = 1;

int FixedWidth(std::string_view text, int size) {
  long long width = 0;
  // Half sizes round down. At size 25 one double-byte and one single-byte character take 25 + 12 =
  // 37.
  for (std::size_t i = 0; i < text.size(); i += CharLength(text, i)) width += CharLength(text, i) == 2 ? size : size / 2;
  return SaturateInt(width);
}

}  // namespace

ZBackLog& TextBackLog() {
  static ZBackLog builtIn;
  return g_BackLog ? *g_BackLog : builtIn;
}
void SetTextBackLog(ZBackLog* backLog) { g_BackLog = backLog; }

ZVariableManager& TextVariables() {
  static ZVariableManager builtIn;
  return g_Variables ? *g_Variables : builtIn;
}
void SetTextVariables(ZVariableManager* variables) { g_Variables = variables; }

int TextAntialias() { return g_Antialias; }
void SetTextAntialias(int level) { g_Antialias = std::clamp(level, 0, 2); }

void ZFixedWidthMeasurer::Measure(const ZTextDrawInfo& draw, int* width, int* height) {
  *width = FixedWidth(draw.m_Text, draw.m_Size);
  *height = draw.m_Size;
  if (draw.m_Ruby.empty()) return;
  // Size 24 gives ruby of size 11 and a total height of 35.
  const int rubySize = draw.m_Size / 2 - 1;
  long long rubyWidth = 0;
  // The entries sit side by side, so their widths add up; ruby wider than its letter widens the
  // box.
  for (const std::string& r : draw.m_Ruby) rubyWidth += FixedWidth(r, rubySize);
  *width = std::max(*width, SaturateInt(rubyWidth));
  *height = SaturateInt(static_cast<long long>(*height) + rubySize);
}

ZTextMeasurer& TextMeasurer() {
  static ZDrawInfoMeasurer builtIn;
  return g_Measurer ? *g_Measurer : builtIn;
}
void SetTextMeasurer(ZTextMeasurer* measurer) { g_Measurer = measurer; }

}  // namespace zvn
