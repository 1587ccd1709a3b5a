// The text renderer on the IPA faces, with the 50th and 99th percentile of
// single runs (p50_us, p99_us) beside a reference timed in the same rounds:
// - a 40-letter line at 24 px, level 1, one record per letter, measured and
//   drawn into fresh planes from a warm glyph cache (target: p99 < 50 us);
//   reference: 40 unscaled blits of a 24 x 24 piece;
// - a cold glyph at 24 px, levels 0, 1 and 2 (target at level 1: < 30 us);
//   reference: FreeType alone rendering a 48-px kanji;
// - an 800 x 600 page of 20 lines of 33 letters at 24 px, placed by advance,
//   rendered into one control's cells and drawn into the screen (target:
//   < 1 ms), plain (0) and with shadow and outline (1); reference: one
//   unscaled blit of the whole screen.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "bench/percentiles.h"
#include "graphics/dib_plane.h"
#include "graphics/dirty_grid.h"
#include "layers/cell_control.h"
#include "layers/draw_context.h"
#include "platform/cp932.h"
#include "platform/os/font_face.h"
#include "platform/os/font_library.h"
#include "platform/sj.h"
#include "text/text_draw.h"
#include "text/zft_file.h"

namespace {

// A line of game text: kana, kanji, punctuation and full-width letters.
const std::string& Line40() {
  static const std::string line =
      "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"_sj;
  return line;
}

std::vector<std::string> Letters(const std::string& text, std::size_t n) {
  std::vector<std::string> out;
  for (std::size_t i = 0; out.size() < n; i = (i + zvn::CharLength(text, i)) % text.size())
    out.push_back(text.substr(i, zvn::CharLength(text, i)));
  return out;
}

ZTextDrawInfo Record(const std::string& letter) {
  ZTextDrawInfo r;
  r.m_Text = letter;
  r.m_Font = 0;
  r.m_Size = 24;
  r.m_Antialias = 1;
  return r;
}

void BM_LineWarm(benchmark::State& state) {
  std::string textFont = "ＭＳ ゴシック"_sj;
  ZZftFile fonts(textFont);
  ZTextDraw draw(&fonts);
  const std::vector<std::string> letters = Letters(Line40(), 40);
  auto line = [&](int) {
    for (const std::string& letter : letters) {
      const ZTextDrawInfo r = Record(letter);
      int w = 0, h = 0;
      draw.Measure(r, &w, &h);
      CDIBPlane plane;
      plane.CreateFilled(w, h, 0);
      draw.Draw(r, plane);
      benchmark::DoNotOptimize(plane.GetPixels());
    }
  };
  line(0);  // warm
  CDIBPlane piece, target;
  piece.CreateFilled(24, 24, 0x80FFFFFF);
  target.CreateFilled(24 * 40, 24, 0);
  auto blits = [&](int) {
    for (int i = 0; i < 40; ++i) target.BltFast(&piece, i * 24, 0, nullptr, nullptr, nullptr);
    benchmark::ClobberMemory();
  };
  for (auto _ : state) line(0);
  Percentiles(state, 2000, line, blits);
}
BENCHMARK(BM_LineWarm)->Unit(benchmark::kMicrosecond);

void BM_ColdGlyph(benchmark::State& state) {
  zvn::ZFontLibrary fonts;
  fonts.SetCacheLimit(0);
  const int face = fonts.FindFace("ＭＳ ゴシック"_sj);
  const std::vector<std::string> letters = Letters(Line40(), 40);
  zvn::ZGlyphStyle style;
  style.size = 24;
  style.level = static_cast<int>(state.range(0));
  std::vector<uint32_t> out(30 * 24);
  auto glyph = [&](int i) {
    const std::string& letter = letters[static_cast<std::size_t>(i) % letters.size()];
    fonts.Render(face, style, letter, out.data(), 30, 30, 24, 0, 0);
    benchmark::DoNotOptimize(out.data());
  };
  FT_Library library;
  FT_Init_FreeType(&library);
  FT_Face ft;
  FT_New_Face(library, zvn::ResolveFontFace("ＭＳ ゴシック"_sj).path.c_str(), 0, &ft);
  FT_Set_Pixel_Sizes(ft, 0, 48);
  const unsigned kanji[] = {0x6F22, 0x5B57, 0x732B, 0x540D, 0x524D, 0x8584, 0x6697, 0x6240};
  auto freetype = [&](int i) {
    FT_Load_Char(ft, kanji[i % 8], FT_LOAD_NO_BITMAP | FT_LOAD_RENDER);
    benchmark::DoNotOptimize(ft->glyph->bitmap.buffer);
  };
  int i = 0;
  for (auto _ : state) glyph(i++);
  Percentiles(state, 4000, glyph, freetype);
  FT_Done_Face(ft);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_ColdGlyph)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_Page(benchmark::State& state) {
  constexpr int kW = 800, kH = 600;
  std::string textFont = "ＭＳ ゴシック"_sj;
  ZZftFile fonts(textFont);
  ZTextDraw draw(&fonts);
  ZTextDrawInfo::SetRenderer(&draw);
  CDIBPlane screen;
  screen.CreateFilled(kW, kH, 0xFF204060);
  ZDirtyRectGrid grid;
  grid.Init(kW, kH);
  zvn::SetScreenSize(kW, kH);
  zvn::SetDrawTarget(&screen);
  zvn::SetDirtyGrid(&grid);
  const std::vector<std::string> letters = Letters(Line40() + "、あいうえおかきくけこ"_sj, 20 * 33);
  // The control, its cells and handles stay, as a text window's do; pages
  // alternate between two colours so that each page renders its letters
  // anew (a repeated letter copies the cell of its first).
  ZCellControl cells;
  cells.CellAdd(20 * 33, 0);
  cells.DrawAdd(20 * 33, 0);
  const bool effects = state.range(0) != 0;
  int pages = 0;
  auto page = [&](int) {
    const int colour = ++pages % 2 ? 0xFFFFFF : 0x80FFFF;
    int c = 0;
    for (int line = 0; line < 20; ++line) {
      int x = 4;
      for (int i = 0; i < 33; ++i, ++c) {
        ZTextDrawInfo r = Record(letters[static_cast<std::size_t>(c)]);
        r.m_Color = colour;
        r.m_Shadow = effects;
        r.m_Outline = effects;
        cells.CellCreateText(c, r);
        int w = 0, h = 0;
        cells.CellGetSize(c, &w, &h);
        cells.DrawSetCellPos(c, c, x, 4 + line * 29);
        x += 24;
      }
    }
    grid.Reset();
    grid.SetAllDirty();
    cells.Draw();
    benchmark::DoNotOptimize(screen.GetPixels());
  };
  page(0);
  CDIBPlane full;
  full.CreateFilled(kW, kH, 0xFF102030);
  auto blit = [&](int) {
    screen.BltFast(&full, 0, 0, nullptr, nullptr, nullptr);
    benchmark::ClobberMemory();
  };
  for (auto _ : state) page(0);
  Percentiles(state, 300, page, blit);
  zvn::SetDrawTarget(nullptr);
  zvn::SetDirtyGrid(nullptr);
  ZTextDrawInfo::SetRenderer(nullptr);
}
BENCHMARK(BM_Page)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
