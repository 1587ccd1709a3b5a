/*
 * Checks that the engine's font has a glyph for the text that reporter and scripts put on screen.
 * A real error line is caught through a report sink, converted from CP932 to UTF-8 together with a
 * string of symbols, and split into code points that are looked up one by one. No window is
 * opened: the ImGui context and its font atlas are enough.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/os/imgui_layer.h"
#include "platform/reporter.h"
#include "platform/sj.h"

namespace {

class LineSink : public ZReportSink {
 public:
  bool Exists() const override { return true; }
  void Open() override {}
  void Out(const std::string& line) override { lines.push_back(line); }
  std::vector<std::string> lines;
};

// CP932 has nothing beyond the Basic Multilingual Plane: three bytes at most.
std::vector<ImWchar> CodePoints(const std::string& utf8) {
  std::vector<ImWchar> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the length. For E2 86 92 that is three bytes: 0x02, then 0x86, then
    // 0x2192, the right arrow.
    const std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : 3;
    unsigned int c = n == 1 ? b : n == 2 ? (b & 0x1F) : (b & 0x0F);
    // The bound on i + k keeps a sequence cut off at the end from reading past the string.
    for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
    out.push_back(static_cast<ImWchar>(c));
    i += n;
  }
  return out;
}

// The reporter's trace line and the symbols scripts print, drawn with the
// engine's font, find a glyph of their own for every character, never the
// fallback "?".
TEST(ImGuiFont, DrawsTheTraceLineAndCp932SymbolsWithoutReplacement) {
  ImGuiContext* context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // leave no imgui.ini in the working folder
  if (!AddEngineFont(*io.Fonts)) {
    ImGui::DestroyContext(context);
    GTEST_SKIP() << "no IPA Gothic font installed";
  }
  LineSink sink;
  SetReportSink(&sink);
  SetReportStderr(false);
  ReportErrorLine(12, "@LLD 0,\"bg.bmp\"");
  // The sink is a local object, so it is taken out before the ASSERT below can leave the test.
  SetReportSink(nullptr);
  SetReportStderr(true);
  ASSERT_EQ(sink.lines.size(), 1u);
  const std::string symbols = "※〒♪←↑↓⇒∀∞√∴§¶†‡①Ⅸ㈱№ｱﾟ"_sj;
  int checked = 0;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // Asking for the pixels builds the atlas, which NewFrame needs and which a render backend would
  // otherwise do.
  io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  io.DisplaySize = ImVec2(640, 480);
  ImGui::NewFrame();
  ImFont* font = ImGui::GetFont();
  for (const std::string& text : {sink.lines[0], symbols}) {
    const std::string utf8 = zvn::Cp932ToUtf8(text);
    ImGui::TextUnformatted(utf8.c_str());
    for (ImWchar c : CodePoints(utf8)) {
      const ImFontGlyph* glyph = font->FindGlyphNoFallback(c);
      EXPECT_NE(glyph, nullptr) << "U+" << std::hex << c << " in " << utf8;
      if (glyph) {
        EXPECT_NE(glyph, font->FallbackGlyph) << std::hex << c;
      }
      ++checked;
    }
  }
  ImGui::EndFrame();
  EXPECT_GT(checked, 30);
  EXPECT_NE(sink.lines[0].find("→"_sj), std::string::npos);
  ImGui::DestroyContext(context);
}

}  // namespace
