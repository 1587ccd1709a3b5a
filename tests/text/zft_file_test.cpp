// The font manager: graphic-font files, numbering, extents and names; then
// the faces through the real FreeType on the IPA fonts.
#include "text/zft_file.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdio>
#include <tuple>

#include "platform/os/font_face.h"
#include "zft_fixture.h"

namespace {

using Zft = zft_testing::Fonts;

std::tuple<int, int, int> Extent(ZZftFile& zft, const ZTextDrawInfo& r) {
  // The start values match no expected result, so an output left unwritten shows up. The kind
  // starts at -2 because -1 is a real answer, meaning no graphic glyph.
  int w = -1, h = -1, kind = -2;
  zft.GetTextExtent(r, &w, &h, &kind);
  return {w, h, kind};
}

TEST(ZftGlyphTable, FindTakesTheLaterEntryAndComparesTheSecondByte) {
  ZZftGlyphTable t;
  t.Add("あ"_sj, 1, 10);
  t.Add("い"_sj, 2, 20);  // same first byte, other second byte
  t.Add("あいう"_sj, 3, 30);  // only the first letter counts
  t.Add("a", 4, 40);
  t.Add("", 5, 50);
  int cell = 0, advance = 0;
  t.Find("あ"_sj, &cell, &advance);
  EXPECT_EQ(std::make_pair(cell, advance), std::make_pair(3, 30));
  t.Find("い"_sj, &cell, &advance);
  EXPECT_EQ(std::make_pair(cell, advance), std::make_pair(2, 20));
  t.Find("abc", &cell, &advance);
  EXPECT_EQ(std::make_pair(cell, advance), std::make_pair(4, 40));
  // The last entry is a lead byte without its second byte, the one that あ and い share. The
  // variables still hold 4 and 40 from the find before, so a miss must write -1 to both rather
  // than leave them.
  for (const std::string& none : {std::string("う"_sj), std::string("b"), std::string(), std::string("\x82")}) {
    t.Find(none, &cell, &advance);
    EXPECT_EQ(std::make_pair(cell, advance), std::make_pair(-1, -1)) << none;
  }
}

TEST_F(Zft, NumberingSkipsFontsThatFailToLoad) {
  m_Zft.AddLoad("missing.zft");
  m_Zft.AddLoad("mask.txt");
  m_Zft.AddLoad("pict.ZFT");
  m_Zft.AddLoad("mask.zft");
  // Only pict.ZFT and mask.zft count: a failed file and one with another extension take no number,
  // and the case of the extension does not matter. Loaded fonts start at 2, since 0 and 1 are the
  // built-in Gothic and Mincho faces.
  EXPECT_EQ(m_Zft.GetGraphicFontCount(), 2);
  EXPECT_TRUE(m_Capture.Has("ZZftFile::AddLoad()"));
  EXPECT_TRUE(m_Capture.Has("missing.zft"));
  // pict (kind 1) is font 2, mask font 3.
  EXPECT_EQ(std::get<2>(Extent(m_Zft, Letter("本"_sj, 2, 28))), 1);
  EXPECT_EQ(std::get<2>(Extent(m_Zft, Letter("あ"_sj, 3, 28))), 0);
  EXPECT_EQ(m_Zft.GetCellControl(4), nullptr);
}

TEST_F(Zft, Extents) {
  LoadBoth();
  struct Case {
    std::string text;
    int font, size;
    std::tuple<int, int, int> extent;
  };
  // Advances are thousandths of the size: 500 x 28 / 1000 = 14. An advance of -1 gives a
  // double-byte letter the full size and a single-byte one half, rounded down, so 27 gives 13.
  // Kind 1 ignores the size asked for, and an empty text measures 0 x 0 with kind -1 whatever the
  // font.
  const Case cases[] = {
      {"A", 2, 28, {14, 28, 0}},           // advance 500
      {"あ"_sj, 2, 28, {28, 28, 0}},        // advance -1, double byte
      {"D", 2, 28, {14, 28, 0}},           // advance -1, single byte
      {"D", 2, 27, {13, 27, 0}},
      {"Aあ"_sj, 2, 28, {14, 28, 0}},       // the first letter alone
      {"本"_sj, 3, 28, {28, 28, 1}},        // kind 1: the cell's size
      {"本"_sj, 3, 5, {28, 28, 1}},
      {"ほ"_sj, 3, 100, {14, 7, 1}},
      {"", 2, 28, {0, 0, -1}},
      {"", -1, 28, {0, 0, -1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Extent(m_Zft, Letter(c.text, c.font, c.size)), c.extent) << c.text;
}

TEST_F(Zft, LettersWithoutACellFallBackToTheFace) {
  LoadBoth();
  EXPECT_EQ(m_Capture.logged().size(), 1u) << "B's cell 9 is named once at load";
  EXPECT_TRUE(m_Capture.Has("cell 9"));
  // C lies beyond #FTG, B names no cell, E is not listed, and font 7 is
  // not loaded: all measure with a face.
  for (const ZTextDrawInfo& r : {Letter("C", 2, 24), Letter("B", 2, 24), Letter("E", 2, 24), Letter("C", 7, 24)}) {
    // Kind -1 tells the caller that a face measured the letter, and the size must equal what the
    // face call gives: half of 24 for a single-byte letter.
    int w = 0, h = 0;
    m_Zft.GetGdiTextExtent(&w, &h, r);
    EXPECT_EQ(Extent(m_Zft, r), std::make_tuple(12, 24, -1)) << r.m_Text << " " << r.m_Font;
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(12, 24));
  }
}

TEST_F(Zft, FontNames) {
  LoadBoth();
  m_Zft.AddLoad("mask.zft");
  // LoadBoth takes numbers 2 and 3 and the second mask takes 4, so this font is 5.
  WriteLines("far.zft", "#FSF=3\n");
  m_Zft.AddLoad("far.zft");
  m_TextFont = "ＭＳ Ｐ明朝"_sj;
  struct Case {
    int font;
    std::string name;
  };
  const Case cases[] = {
      {-1, "ＭＳ Ｐ明朝"_sj}, {-5, "ＭＳ Ｐ明朝"_sj}, {0, "ＭＳ ゴシック"_sj}, {1, "ＭＳ 明朝"_sj},
      {2, "ＭＳ ゴシック"_sj},  // mask: fallback 0
      {3, "ＭＳ 明朝"_sj},      // pict: fallback 1
      {5, "ＭＳ Ｐ明朝"_sj},    // a fallback of 2 or above: the user's
      {6, "ＭＳ Ｐ明朝"_sj},    // no such font
  };
  for (const Case& c : cases) EXPECT_EQ(m_Zft.GetFontName(c.font), c.name) << c.font;
}

TEST_F(Zft, KindOneGlyphsAreDrawnAsTheyAreAtTheirPosition) {
  LoadBoth();
  CDIBPlane target;
  target.CreateFilled(40, 40, 0);
  m_Zft.DrawGlyph(target, Letter("ほ"_sj, 3, 28), 3, 4);
  // The mask drops the top byte, so only the colour is compared. The glyph is 14 x 7: drawn at 3,
  // 4 its last column is 3 + 13 = 16 and its last row 10, and the pixels at 17 and at 2 must stay
  // untouched.
  EXPECT_EQ(target.GetPixel(3, 4) & 0xFFFFFF, 0x445566u);
  EXPECT_EQ(target.GetPixel(16, 10) & 0xFFFFFF, 0x445566u);
  EXPECT_EQ(target.GetPixel(17, 10), 0u);
  EXPECT_EQ(target.GetPixel(2, 4), 0u);
  m_Zft.DrawGlyph(target, Letter("C", 2, 28), 0, 0);
  EXPECT_EQ(target.GetPixel(0, 0), 0u) << "not a kind-1 glyph... nor any glyph: nothing";
}

// --- faces ---

std::pair<int, int> Gdi(ZZftFile& zft, const ZTextDrawInfo& r) {
  int w = -1, h = -1;
  zft.GetGdiTextExtent(&w, &h, r);
  return {w, h};
}

TEST_F(Zft, FaceExtents) {
  struct Case {
    ZTextDrawInfo r;
    std::pair<int, int> extent;
  };
  auto styled = [](const std::string& text, int font, int size, bool bold, bool italic) {
    ZTextDrawInfo r = Letter(text, font, size);
    r.m_Bold = bold;
    r.m_Italic = italic;
    return r;
  };
  // A face rounds half widths up, 25 / 2 giving 13, while the graphic fonts above round down. In
  // bold, あA is 24 + 12 plus one pixel for each of the two letters, 38.
  const Case cases[] = {
      {styled("あ"_sj, 0, 24, false, false), {24, 24}},
      {styled("あ"_sj, 1, 24, false, false), {24, 24}},
      {styled("A", -1, 25, false, false), {13, 25}},
      {styled("あ"_sj, 0, 24, false, true), {30, 24}},  // italic: size / 4 more
      {styled("あA"_sj, 0, 24, true, false), {38, 24}},  // bold: a pixel more a letter
      {styled("あ\nいう"_sj, 0, 24, false, false), {24, 24}},  // up to the line feed
      {styled("\nあ"_sj, 0, 24, false, false), {0, 0}},
      {styled("あ"_sj, 0, 0, false, false), {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Gdi(m_Zft, c.r), c.extent) << c.r.m_Text;
}

TEST_F(Zft, TextsPastTheLimitAreCutOnALetterBoundary) {
  // The limit is 255 bytes. With 253 letters the two-byte あ ends exactly at 255 and adds its 24
  // pixels; with 254 it would need byte 256 and is dropped whole, since half a letter cannot be
  // drawn.
  const int a = Gdi(m_Zft, Letter("a", 0, 24)).first;
  EXPECT_EQ(Gdi(m_Zft, Letter(std::string(300, 'a'), 0, 24)).first, 255 * a);
  // 254 bytes, then a two-byte letter that would end at byte 256.
  EXPECT_EQ(Gdi(m_Zft, Letter(std::string(254, 'a') + "あ"_sj, 0, 24)).first, 254 * a);
  EXPECT_EQ(Gdi(m_Zft, Letter(std::string(253, 'a') + "あ"_sj, 0, 24)).first, 253 * a + 24);
  // A record of the limit draws without writing past the glyph plane.
  ZTextDrawInfo r = Letter(std::string(300, 'W'), 0, 24);
  r.m_Antialias = 2;
  r.m_Italic = 1;
  const auto plane = Render(r);
  int w = 0, h = 0;
  plane->GetSize(&w, &h);
  // Font 0 has a fixed pitch, so W is as wide as a, and 24 / 4 = 6 is the italic's extra.
  EXPECT_EQ(w, 255 * a + 6);
}

TEST_F(Zft, TheUsersChoiceAppliesAtOnce) {
  // The letter i tells the two faces apart: it is narrower in the proportional face and has the
  // fixed width in the other. Switching back must give the first width again, so a face kept from
  // the earlier choice would fail here.
  const int gothic = Gdi(m_Zft, Letter("i", -1, 24)).first;
  m_TextFont = "ＭＳ Ｐゴシック"_sj;
  EXPECT_LT(Gdi(m_Zft, Letter("i", -1, 24)).first, gothic);
  m_TextFont = "ＭＳ ゴシック"_sj;
  EXPECT_EQ(Gdi(m_Zft, Letter("i", -1, 24)).first, gothic);
}

TEST_F(Zft, AnUninstalledFaceIsReportedOnceForAHundredLetters) {
  m_TextFont = "Nowhere Sans";
  for (int i = 0; i < 100; ++i) {
    // The letters change, so the single message cannot come from one cached glyph. The size still
    // comes out as 12 x 24 from the face that stands in, whose name is in the message beside the
    // missing one.
    ZTextDrawInfo r = Letter(std::string(1, static_cast<char>('A' + i % 26)), -1, 24);
    EXPECT_EQ(Measure(r), std::make_pair(12, 24));
    Render(r);
  }
  ASSERT_EQ(m_Capture.logged().size(), 1u);
  EXPECT_NE(m_Capture.logged()[0].find("Nowhere Sans"), std::string::npos);
  EXPECT_NE(m_Capture.logged()[0].find("IPAGothic"), std::string::npos);
}

uint64_t Fnv(const CDIBPlane& plane) {
  int w = 0, h = 0;
  plane.GetSize(&w, &h);
  uint64_t hash = 1469598103934665603ull;
  // Shifts take each pixel's bytes from the lowest up, so the result does not depend on the
  // machine's byte order. Width and height are not hashed, which is why PinnedPixels checks them
  // separately. The pinned value also depends on the start value, the multiplier and this order.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = plane.GetPixel(x, y);
      for (int i = 0; i < 4; ++i) hash = (hash ^ (p >> (8 * i) & 0xFF)) * 1099511628211ull;
    }
  }
  return hash;
}

// What the pinned pixels were made with: Debian 12's FreeType and IPA fonts.
std::string Versions() {
  FT_Library library;
  FT_Init_FreeType(&library);
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(library, &major, &minor, &patch);
  FT_Face face;
  std::string font = "no IPAGothic";
  if (FT_New_Face(library, zvn::ResolveFontFace("IPAGothic").path.c_str(), 0, &face) == 0) {
    // The table belongs to the face, so it must be read before FT_Done_Face. Font_Revision is a
    // 16.16 fixed-point number, so dividing by 65536 gives the decimal version; without a head
    // table 0.000 is printed.
    const auto* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    char revision[32];
    std::snprintf(revision, sizeof revision, "%.3f", head ? head->Font_Revision / 65536.0 : 0.0);
    font = std::string("IPAGothic ") + revision;
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return "FreeType " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + ", " +
         font;
}

TEST_F(Zft, PinnedPixels) {
  ZTextDrawInfo r = Letter("あ漢Ａg"_sj, 0, 24);
  r.m_Antialias = 1;
  const auto plane = Render(r);
  int w = 0, h = 0;
  plane->GetSize(&w, &h);
  // Three full-width letters, Ａ among them, and one half-width g: 3 x 24 + 12 = 84.
  EXPECT_EQ(std::make_pair(w, h), std::make_pair(84, 24));
  // Versions runs only when the check fails, since the message after a gtest check is evaluated
  // only then. It shows whether another library or font explains the difference.
  EXPECT_EQ(Fnv(*plane), 0xcbfc3194aaf41923ull) << "pinned to FreeType 2.12.1 and IPAGothic 3.030 (Debian 12); here: " << Versions();
}

}  // namespace
