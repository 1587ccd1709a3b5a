// zvn_text_sheet OUT.bmp: a contact sheet of the text renderer for a person
// to look at: the faces, sizes 12 to 48, the styles, shadow, outline,
// gradient, ruby, the antialias levels and a graphic font made here.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/dib_plane.h"
#include "platform/cp932.h"
#include "platform/file_path.h"
#include "platform/sj.h"
#include "text/text_draw.h"
#include "text/zft_file.h"

namespace {

// The rows laid out in main advance y from 8 to 478 before the last one, whose letters are 40
// pixels high, so the height leaves spare room below. A new section has to fit within these
// limits.
constexpr int kWidth = 1100;
constexpr int kHeight = 820;

// Collects the drawn records on one opaque light grey plane. It keeps only a reference to the text
// renderer, which must outlive it.
class Sheet {
 public:
  Sheet(ZTextDraw& draw) : m_Draw(draw) { m_Plane.CreateFilled(kWidth, kHeight, 0xFFE8E8E8); }

  // Draws the record at x, y; the x after it.
  int Put(const ZTextDrawInfo& r, int x, int y) {
    // A record that measures empty leaves x unchanged, so the caller's position stays valid and no
    // zero-sized plane is created.
    int w = 0, h = 0;
    m_Draw.Measure(r, &w, &h);
    if (w <= 0 || h <= 0) return x;
    CDIBPlane piece;
    // Every pixel starts at zero, alpha included, and the plane is flagged as having alpha, so the
    // blend onto the sheet can keep the grey around the letters.
    piece.CreateFilled(w, h, 0);
    piece.GetHasAlphaRef() = true;
    m_Draw.Draw(r, piece);
    m_Plane.AlphaBlt(&piece, x, y, nullptr, nullptr, nullptr);
    return x + w;
  }
  // One record per letter, placed by advance as the text control does.
  int Line(ZTextDrawInfo r, const std::string& text, int x, int y) {
    // Steps by the byte length of each CP932 letter, so a double-byte letter is never cut in half.
    // The record is a by-value copy, so the caller's m_Text is untouched.
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t len = zvn::CharLength(text, i);
      r.m_Text = text.substr(i, len);
      x = Put(r, x, y);
      i += len;
    }
    return x;
  }
  void Caption(const std::string& utf8, int x, int y) {
    ZTextDrawInfo r;
    r.m_Font = 0;
    r.m_Size = 14;
    r.m_Color = 0x404040;
    r.m_Antialias = 1;
    Line(r, zvn::Utf8ToCp932(utf8), x, y);
  }
  int Save(const std::string& path) { return m_Plane.SaveBitmap(path, nullptr); }

 private:
  ZTextDraw& m_Draw;
  CDIBPlane m_Plane;
};

// A graphic font of four round glyphs (masks) in a scratch folder.
void MakeGraphicFont(const std::filesystem::path& dir) {
  // Four cells of 32 by 32 pixels side by side; glyph g starts at column g * 32.
  CDIBPlane masks;
  masks.CreateFilled(128, 32, 0);
  for (int g = 0; g < 4; ++g) {
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // 15.5 is the midpoint of pixels 0 to 31, which makes each shape symmetric in its cell.
        const double dx = x - 15.5, dy = y - 15.5, d = std::sqrt(dx * dx + dy * dy);
        // Odd glyphs are a band with distance between 7 and 13; even ones are a disc, of radius 13
        // for glyph 0 and 9 for glyph 2.
        const double ring = g % 2 ? std::fabs(d - 10) < 3 : d < 13 - 2 * g;
        // Outside the shape the value drops by 60 per pixel away from radius 10: 75 at distance
        // 13, zero from 14.25 on.
        const int v = ring ? 255 : static_cast<int>(std::max(0.0, 255 - 60 * std::fabs(d - 10)));
        // Glyph 3 ignores the shape and takes a diagonal ramp, which peaks at 62 * 4 = 248 and so
        // never wraps.
        masks.Impl().GetRow(y)[g * 32 + x] = static_cast<uint32_t>(g == 3 ? (x + y) * 4 % 256 : v);
      }
    }
  }
  masks.SaveBitmap((dir / "glyphs.bmp").string(), nullptr);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before main loads it.
  std::ofstream(dir / "round.zft", std::ios::binary)
      << "$CGF=\"glyphs.bmp\"\r\n#UNT=0,0,4,1\r\n#FTT=0\r\n#FSF=1\r\n$FTL=\"" << "○"_sj << "\",\"" << "◎"_sj
      << "\",\"" << "●"_sj << "\",\"" << "□"_sj << "\"\r\n#FTG=0,1,2,3\r\n#FTP=1000,1000,800,1000\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zvn_text_sheet OUT.bmp\n");
    return 2;
  }
  // The process id keeps runs at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zvn_text_sheet_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  MakeGraphicFont(dir);
  SetBaseFolder(dir.string() + "/");
  std::string userFont = "ＭＳ Ｐゴシック"_sj;
  ZZftFile fonts(userFont);
  fonts.AddLoad("round.zft");
  ZTextDraw draw(&fonts);
  Sheet sheet(draw);

  const std::string sample = "あ漢Ａg字カナ、。iW"_sj;
  int y = 8;
  ZTextDrawInfo base;
  base.m_Color = 0x000000;
  base.m_Antialias = 1;
  // Faces: 0, 1 and the user's setting (a "P" face), at 24 pixels.
  const char* faceNames[] = {"font 0 (MS Gothic)", "font 1 (MS Mincho)", "font -1 = MS PGothic", "font -1 = MS PMincho"};
  for (int f = 0; f < 4; ++f) {
    sheet.Caption(faceNames[f], 8, y + 6);
    ZTextDrawInfo r = base;
    r.m_Font = f < 2 ? f : -1;
    r.m_Size = 24;
    if (f == 3) userFont = "ＭＳ Ｐ明朝"_sj;
    sheet.Line(r, sample, 200, y);
    y += 30;
  }
  userFont = "ＭＳ Ｐゴシック"_sj;
  // Sizes.
  int x = 200;
  sheet.Caption("sizes 12-48", 8, y + 16);
  for (int size : {12, 16, 20, 24, 28, 36, 48}) {
    ZTextDrawInfo r = base;
    r.m_Font = 0;
    r.m_Size = size;
    // Lowers smaller sizes so that the bottoms line up: size 12 starts at y + 36, size 48 at y.
    x = sheet.Line(r, "字g"_sj, x, y + 48 - size) + 10;
  }
  y += 56;
  // Styles.
  const char* styles[] = {"plain", "bold", "italic", "underline", "strike-out", "bold italic"};
  for (int s = 0; s < 6; ++s) {
    ZTextDrawInfo r = base;
    r.m_Font = s % 2;
    r.m_Size = 24;
    r.m_Bold = s == 1 || s == 5;
    r.m_Italic = s == 2 || s == 5;
    r.m_Underline = s == 3;
    r.m_StrikeOut = s == 4;
    sheet.Caption(styles[s], 8 + (s % 2) * 540, y + 6);
    // The same text is drawn as one record and then letter by letter, to compare the two side by
    // side.
    ZTextDrawInfo whole = r;
    whole.m_Text = "文字Text"_sj;
    sheet.Put(whole, 120 + (s % 2) * 540, y);
    sheet.Line(r, "文字Text"_sj, 320 + (s % 2) * 540, y);
    if (s % 2) y += 30;
  }
  // Effects.
  const char* effects[] = {"shadow 2,2", "outline", "outline + shadow", "gradient", "gradient + outline",
                           "shadow -2,-2"};
  for (int e = 0; e < 6; ++e) {
    ZTextDrawInfo r = base;
    r.m_Font = 0;
    r.m_Size = 28;
    r.m_Color = 0xFFFFFF;
    r.m_EdgeColor = 0x402000;
    r.m_Shadow = e == 0 || e == 2 || e == 5;
    r.m_ShadowX = r.m_ShadowY = e == 5 ? -2 : 2;
    r.m_Outline = e == 1 || e == 2 || e == 4;
    r.m_UseSecondColor = e == 3 || e == 4;
    r.m_SecondColor = 0x3080FF;
    if (r.m_UseSecondColor) r.m_Color = 0xFFFF40;
    sheet.Caption(effects[e], 8 + (e % 2) * 540, y + 8);
    sheet.Line(r, "影と縁ABC"_sj, 200 + (e % 2) * 540, y);
    if (e % 2) y += 36;
  }
  // Ruby and levels.
  sheet.Caption("ruby", 8, y + 24);
  x = 200;
  for (auto [word, ruby] : {std::pair{"漢"_sj, "かん"_sj}, {"字"_sj, "じ"_sj}, {"時雨"_sj, "しぐれ"_sj}}) {
    ZTextDrawInfo r = base;
    r.m_Font = 0;
    r.m_Size = 28;
    r.m_Text = word;
    const std::string rb = ruby;
    // Each kana here takes two bytes in CP932, so しぐれ gives three ruby entries; a single-byte
    // letter would break the pairing.
    for (std::size_t i = 0; i < rb.size(); i += 2) r.m_Ruby.push_back(rb.substr(i, 2));
    x = sheet.Put(r, x, y) + 16;
  }
  y += 48;
  for (int level = 0; level < 3; ++level) {
    sheet.Caption("level " + std::to_string(level), 8 + level * 360, y + 16);
    ZTextDrawInfo r = base;
    r.m_Font = 1;
    r.m_Size = 36;
    r.m_Antialias = level;
    sheet.Line(r, "永あg"_sj, 100 + level * 360, y);
  }
  y += 48;
  // The graphic font (font 2) at its levels, with effects, and a fallback.
  sheet.Caption("graphic font 2", 8, y + 16);
  x = 200;
  for (int level = 0; level < 3; ++level) {
    ZTextDrawInfo r = base;
    r.m_Font = 2;
    r.m_Size = 40;
    r.m_Antialias = level;
    r.m_Color = 0x2040C0;
    r.m_Outline = level == 1;
    r.m_EdgeColor = 0xFFFFFF;
    r.m_Shadow = level == 2;
    r.m_ShadowX = r.m_ShadowY = 3;
    x = sheet.Line(r, "○◎●□x"_sj, x, y) + 20;
  }
  // The result is held until the scratch folder is gone, so a failed save also cleans up.
  const int result = sheet.Save(argv[1]);
  std::filesystem::remove_all(dir);
  if (result != 0) {
    std::fprintf(stderr, "zvn_text_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
