// The real FreeType on the installed IPA fonts: names, metrics, styles and
// the glyph cache.
#include "platform/os/font_library.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/font_face.h"
#include "platform/sj.h"
#include "testing/recording_logger.h"

namespace zvn {
namespace {

using zvn::testing::ScopedRecordingLogger;

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string FileOf(const std::string& face) {
  const std::string path = ResolveFontFace(face).path;
  return path.substr(path.find_last_of('/') + 1);
}

// Full-width and ASCII spellings must lead to the same family, and letter case must not matter.
// The IPA name itself is accepted as well.
TEST(FontFace, WindowsNamesMapToTheIpaFaces) {
  struct Case {
    std::string name;
    std::string family;
  };
  const Case cases[] = {
      {"ＭＳ ゴシック"_sj, "IPAGothic"},    {"MS Gothic", "IPAGothic"},   {"ms gothic", "IPAGothic"},
      {"ＭＳ 明朝"_sj, "IPAMincho"},        {"MS Mincho", "IPAMincho"},   {"ＭＳ Ｐゴシック"_sj, "IPAPGothic"},
      {"MS PGothic", "IPAPGothic"},        {"ＭＳ Ｐ明朝"_sj, "IPAPMincho"}, {"MS PMincho", "IPAPMincho"},
      {"IPAMincho", "IPAMincho"},
  };
  for (const Case& c : cases) {
    const ZFontFaceFile f = ResolveFontFace(c.name);
    EXPECT_EQ(f.family, c.family) << c.name;
    EXPECT_TRUE(f.installed) << c.name;
    EXPECT_FALSE(f.path.empty()) << c.name;
  }
  // Four different files, not one face for all.
  EXPECT_NE(FileOf("MS Gothic"), FileOf("MS Mincho"));
  EXPECT_NE(FileOf("MS Gothic"), FileOf("MS PGothic"));
  EXPECT_NE(FileOf("MS Mincho"), FileOf("MS PMincho"));
}

// The result is still usable when installed is false: family names the face that stands in for the
// missing one.
TEST(FontFace, AnUnknownNameTakesTheJapaneseMatch) {
  const ZFontFaceFile f = ResolveFontFace("No Such Face 7");
  EXPECT_FALSE(f.installed);
  EXPECT_EQ(f.family, "IPAGothic");
}

// The logger is created before the library so that it catches the message. Both names resolve to
// the same font file and therefore share one face number, and the second request for the missing
// name adds no further message.
TEST(FontLibrary, AnUninstalledFaceIsNamedOnceWithItsStandIn) {
  ScopedRecordingLogger log;
  ZFontLibrary fonts;
  const int a = fonts.FindFace("No Such Face 7");
  EXPECT_EQ(fonts.FindFace("No Such Face 7"), a);
  EXPECT_EQ(fonts.FindFace("ＭＳ ゴシック"_sj), a) << "the same file is opened once";
  ASSERT_EQ(log.messages.size(), 1u);
  EXPECT_NE(log.messages[0].find("No Such Face 7"), std::string::npos);
  EXPECT_NE(log.messages[0].find("IPAGothic"), std::string::npos);
}

// Widths of "あ" (full width), "A" and "i" (proportional faces differ),
// at sizes 12 to 48, plain, bold and italic.
TEST(FontLibrary, Metrics) {
  ZFontLibrary fonts;
  const int gothic = fonts.FindFace("ＭＳ ゴシック"_sj);
  const int mincho = fonts.FindFace("ＭＳ 明朝"_sj);
  const int pgothic = fonts.FindFace("ＭＳ Ｐゴシック"_sj);
  const int pmincho = fonts.FindFace("ＭＳ Ｐ明朝"_sj);
  ASSERT_GE(gothic, 0);
  ASSERT_GE(pmincho, 0);
  // The odd sizes 13 and 25 are there to show how half widths are rounded.
  for (int size : {12, 13, 16, 24, 25, 28, 36, 48}) {
    ZGlyphStyle plain;
    plain.size = size;
    for (int face : {gothic, mincho}) {
      EXPECT_EQ(fonts.Measure(face, plain, "あ"_sj), size) << size;
      // Half-width letters take half the size, rounded up: 13 gives 7 and 25 gives 13. Each letter
      // is rounded by itself, so the mixed string below measures 13 + 2 * 7 = 27 at size 13.
      EXPECT_EQ(fonts.Measure(face, plain, "A"), (size + 1) / 2) << size;
      EXPECT_EQ(fonts.Measure(face, plain, "Aあi"_sj), size + 2 * ((size + 1) / 2)) << size;
    }
    for (int face : {pgothic, pmincho}) {
      // Proportional: "i" narrower than "W".
      EXPECT_LT(fonts.Measure(face, plain, "i"), fonts.Measure(face, plain, "W")) << size;
      EXPECT_LE(fonts.Measure(face, plain, "あ"_sj), size) << size;
    }
    ZGlyphStyle bold = plain;
    bold.bold = true;
    // Bold adds size / 24 pixels per letter, computed in 1/64 pixel and rounded, but at least 1.
    // Size 28 gives (74 + 32) >> 6 = 1 and size 36 gives (96 + 32) >> 6 = 2, so the two letters
    // below measure 36 + 18 + 4 = 58 at size 36.
    const int strength = std::max(1, (size * 64 / 24 + 32) >> 6);
    EXPECT_EQ(fonts.Measure(gothic, bold, "あA"_sj), size + (size + 1) / 2 + 2 * strength) << size;
    ZGlyphStyle italic = plain;
    italic.italic = true;
    EXPECT_EQ(fonts.Measure(gothic, italic, "あA"_sj), size + (size + 1) / 2) << "the caller adds size / 4";
  }
  ZGlyphStyle s25;
  s25.size = 25;
  EXPECT_EQ(fonts.Measure(gothic, s25, "A"), 13);
}

// The ink of a rendered string inside a larger buffer: where it lies.
struct Ink {
  // The bounds start reversed so that the first inked pixel replaces all four. If nothing is drawn
  // they keep these values, so check sum before trusting them.
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  long sum = 0;
};

// Draws the text at (margin, margin) in a cleared buffer and reports bounds relative to that
// origin. With a margin of 8, ink in buffer column 7 gives left = -1, which is how a spill shows.
// With a margin of 0, a spill has no room to be recorded.
Ink RenderInk(ZFontLibrary& fonts, int face, const ZGlyphStyle& style, const std::string& text, int margin, int w,
              int h) {
  std::vector<uint32_t> buffer(static_cast<std::size_t>(w + 2 * margin) * (h + 2 * margin), 0);
  const int pitch = w + 2 * margin;
  fonts.Render(face, style, text, buffer.data(), pitch, pitch, h + 2 * margin, margin, margin);
  Ink ink;
  for (int y = 0; y < h + 2 * margin; ++y) {
    for (int x = 0; x < pitch; ++x) {
      // Only the low byte counts as ink; a pixel with nothing but higher bits set would pass for
      // blank.
      const uint32_t a = buffer[static_cast<std::size_t>(y) * pitch + x] & 0xFF;
      if (!a) continue;
      ink.sum += a;
      ink.left = std::min(ink.left, x - margin);
      ink.right = std::max(ink.right, x - margin);
      ink.top = std::min(ink.top, y - margin);
      ink.bottom = std::max(ink.bottom, y - margin);
    }
  }
  return ink;
}

// Builds the letters as two-byte Shift-JIS strings: 83 hiragana, 86 katakana and 2965 kanji, 3134
// together.
std::vector<std::string> KanaAndLevelOneKanji() {
  std::vector<std::string> letters;
  for (unsigned c = 0x829F; c <= 0x82F1; ++c) letters.push_back({char(0x82), char(c & 0xFF)});  // hiragana
  for (unsigned c = 0x8340; c <= 0x8396; ++c) {
    // 0x7F is not a valid second byte in Shift-JIS, so it is skipped here and among the kanji.
    if (c != 0x837F) letters.push_back({char(0x83), char(c & 0xFF)});  // katakana
  }
  for (unsigned lead = 0x88; lead <= 0x98; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      // The kanji start at 0x889F and end at 0x9872, so the first and last lead bytes use only
      // part of their trail range.
      if (trail == 0x7F || (lead == 0x88 && trail < 0x9F) || (lead == 0x98 && trail > 0x72)) continue;
      letters.push_back({char(lead), char(trail)});
    }
  }
  return letters;
}

// A letter must stay inside the box its caller reserves, or it would draw over its neighbours. The
// 8-pixel margin makes a spill on any side visible.
TEST(FontLibrary, NoInkOutsideTheMeasuredBox) {
  ZFontLibrary fonts;
  const int gothic = fonts.FindFace("ＭＳ ゴシック"_sj);
  const int mincho = fonts.FindFace("ＭＳ 明朝"_sj);
  const std::vector<std::string> letters = KanaAndLevelOneKanji();
  ASSERT_GT(letters.size(), 3000u);
  int checked = 0;
  for (int face : {gothic, mincho}) {
    for (int size : {12, 24, 28}) {
      for (int style = 0; style < 4; ++style) {
        ZGlyphStyle s;
        s.size = size;
        s.level = 1;
        // The loop counter serves as two flags, bit 0 for bold and bit 1 for italic, giving the
        // four combinations.
        s.bold = style & 1;
        s.italic = style & 2;
        for (const std::string& letter : letters) {
          // Measure leaves out the slant of italics, so size / 4 is added here, 7 pixels at size
          // 28.
          const int w = fonts.Measure(face, s, letter) + (s.italic ? size / 4 : 0);
          const Ink ink = RenderInk(fonts, face, s, letter, 8, w, size);
          ++checked;
          // A blank letter has only the starting bounds, which say nothing about its position.
          if (ink.sum == 0) continue;
          // ASSERT ends the test at the first spill, as one wrong metric could otherwise report
          // thousands of letters.
          ASSERT_GE(ink.left, 0) << face << " " << size << " " << style << " " << letter;
          ASSERT_GE(ink.top, 0) << face << " " << size << " " << style << " " << letter;
          ASSERT_LT(ink.right, w) << face << " " << size << " " << style << " " << letter;
          ASSERT_LT(ink.bottom, size) << face << " " << size << " " << style << " " << letter;
        }
      }
    }
  }
  // 3134 letters in 2 faces, 3 sizes and 4 styles make 75216 checks. A shortened letter table or
  // loop would fall below the limit.
  EXPECT_GT(checked, 70000);
}

TEST(FontLibrary, BaselineAndLines) {
  ZFontLibrary fonts;
  const int gothic = fonts.FindFace("ＭＳ ゴシック"_sj);
  for (int size : {24, 28}) {
    ZGlyphStyle s;
    s.size = size;
    // "_" sits on the baseline row's neighbourhood, "g" descends below it.
    const int baseline = (size * 1802 + 1024) / 2048;
    // Size 24 gives (43248 + 1024) / 2048 = 21 and size 28 gives (50456 + 1024) / 2048 = 25, both
    // cut to whole rows. Rows count from the top, so a letter standing on the baseline ends at
    // about row 20 at size 24.
    EXPECT_EQ(baseline, size == 24 ? 21 : 25);
    const Ink g = RenderInk(fonts, gothic, s, "g", 0, size / 2, size);
    EXPECT_GT(g.bottom, baseline - 1) << size;
    const Ink x = RenderInk(fonts, gothic, s, "x", 0, size / 2, size);
    EXPECT_GE(x.bottom, baseline - 2) << size;
    EXPECT_LE(x.bottom, baseline - 1) << size;
    ZGlyphStyle under = s;
    under.underline = true;
    // A space has no ink of its own, so whatever is found belongs to the line. At size 24 the
    // underline must lie within rows 21 to 23 and span columns 0 to 11.
    const Ink u = RenderInk(fonts, gothic, under, " ", 0, size / 2, size);
    EXPECT_GE(u.top, baseline) << "the underline lies below the baseline";
    EXPECT_EQ(u.bottom, size - 1) << "and inside the letter's box";
    EXPECT_EQ(u.left, 0);
    EXPECT_EQ(u.right, (size + 1) / 2 - 1) << "across the advance";
    ZGlyphStyle strike = s;
    strike.strikeOut = true;
    const Ink k = RenderInk(fonts, gothic, strike, " ", 0, size / 2, size);
    // At size 24 the strike-out must lie between rows 7 and 20.
    EXPECT_LT(k.bottom, baseline);
    EXPECT_GT(k.top, size / 4);
  }
}

// Unusable characters still take up space, 24 pixels for a two-byte code and 12 for a single byte,
// so the text after them keeps its place.
TEST(FontLibrary, MissingGlyphsAndBadBytesMeasureButDrawNothing) {
  ScopedRecordingLogger log;
  ZFontLibrary fonts;
  const int gothic = fonts.FindFace("ＭＳ ゴシック"_sj);
  ZGlyphStyle s;
  s.size = 24;
  // 0x85 0x40 is unassigned in CP932; 0x80 is no character; 0x01 has no glyph.
  for (const std::string& bad : {std::string("\x85\x40"), std::string("\x80"), std::string("\x01")}) {
    const int w = fonts.Measure(gothic, s, bad);
    EXPECT_EQ(w, bad.size() == 2 ? 24 : 12);
    EXPECT_EQ(RenderInk(fonts, gothic, s, bad, 0, w, 24).sum, 0);
    EXPECT_EQ(fonts.Measure(gothic, s, bad + bad), 2 * w);
  }
  // Each string is measured, rendered and measured again doubled, yet its character is logged just
  // once.
  EXPECT_EQ(log.messages.size(), 3u) << "one line per character";
}

TEST(FontLibrary, ALetterTheFaceLacksTakesIpaGothics) {
  ZFontLibrary fonts;
  // Any face without kanji would do; DejaVu Sans is on every Debian.
  const ZFontFaceFile dejavu = ResolveFontFace("DejaVu Sans");
  // Without DejaVu Sans another face would stand in, and the fallback for a single letter would
  // not be tested.
  if (dejavu.family != "DejaVu Sans") GTEST_SKIP() << "DejaVu Sans is not installed";
  const int face = fonts.FindFace("DejaVu Sans");
  const int gothic = fonts.FindFace("ＭＳ ゴシック"_sj);
  ZGlyphStyle s;
  s.size = 24;
  s.level = 1;
  EXPECT_EQ(fonts.Measure(face, s, "漢"_sj), 24);
  const Ink a = RenderInk(fonts, face, s, "漢"_sj, 0, 24, 24);
  const Ink b = RenderInk(fonts, gothic, s, "漢"_sj, 0, 24, 24);
  // Two blank results would also have equal sums, so one of them must be shown to have ink.
  EXPECT_GT(a.sum, 0);
  EXPECT_EQ(a.sum, b.sum);
}

// A limit of 0 keeps the second library from storing glyphs, which makes it the reference. The
// first library draws each string twice, so that both a first drawing and a repeated one are
// compared with it.
TEST(FontLibrary, CachedEqualsUncached) {
  ZFontLibrary cached, fresh;
  fresh.SetCacheLimit(0);
  const std::string text = "あ漢Ａg_|"_sj;
  for (const char* name : {"ＭＳ ゴシック"_sj, "ＭＳ Ｐ明朝"_sj}) {
    const std::string face = name;
    for (int level : {0, 1, 2}) {
      for (int style = 0; style < 16; ++style) {
        ZGlyphStyle s;
        s.size = 24;
        s.level = level;
        s.bold = style & 1;
        s.italic = style & 2;
        s.underline = style & 4;
        s.strikeOut = style & 8;
        // Wide enough for the fixed-width face at its widest: 3 * 24 + 3 * 12 = 108, plus 6 for
        // bold and 6 for the italic slant.
        const int w = 120;
        std::vector<uint32_t> a(w * 24, 0), b(w * 24, 0), c(w * 24, 0);
        cached.Render(cached.FindFace(face), s, text, a.data(), w, w, 24, 0, 0);
        cached.Render(cached.FindFace(face), s, text, c.data(), w, w, 24, 0, 0);
        fresh.Render(fresh.FindFace(face), s, text, b.data(), w, w, 24, 0, 0);
        EXPECT_EQ(a, b) << name << " " << level << " " << style;
        EXPECT_EQ(c, b) << name << " " << level << " " << style;
      }
    }
  }
  EXPECT_EQ(fresh.GetCacheBytes(), 0u);
}

// Measuring alone must fill the cache. The limit is checked after each letter, because a total
// taken at the end would miss a temporary excess.
TEST(FontLibrary, TheCacheStaysWithinItsBudget) {
  ZFontLibrary fonts;
  fonts.SetCacheLimit(64 * 1024);
  const int gothic = fonts.FindFace("ＭＳ ゴシック"_sj);
  ZGlyphStyle s;
  s.size = 48;
  for (const std::string& letter : KanaAndLevelOneKanji()) {
    fonts.Measure(gothic, s, letter);
    ASSERT_LE(fonts.GetCacheBytes(), 64u * 1024);
  }
  // The lower bound fails if nothing is cached or if making room throws nearly everything away.
  EXPECT_GT(fonts.GetCacheBytes(), 32u * 1024);
}

TEST(FontLibrary, LevelsOutsideTheRangeRenderAsTheNearer) {
  ZFontLibrary fonts;
  const int gothic = fonts.FindFace("ＭＳ ゴシック"_sj);
  auto render = [&](int level) {
    ZGlyphStyle s;
    s.size = 20;
    s.level = level;
    std::vector<uint32_t> out(20 * 20, 0);
    fonts.Render(gothic, s, "あ"_sj, out.data(), 20, 20, 20, 0, 0);
    return out;
  };
  EXPECT_EQ(render(-3), render(0));
  EXPECT_EQ(render(7), render(2));
  // If the levels looked alike, the two comparisons above would pass without any clamping.
  EXPECT_NE(render(0), render(1));
  EXPECT_NE(render(1), render(2));
}

}  // namespace
}  // namespace zvn
