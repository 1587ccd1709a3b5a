/*
 * Turns CP932 text into coverage values with FreeType. FindFace gives out a number, the position
 * in m_Faces, which Measure and Render take. Both walk the text character by character and ask
 * GetGlyph, which returns a cached letter or has MakeGlyph build one, so measured and drawn widths
 * come from the same advances. MakeGlyph fixes the metrics at the letter size, draws the outline
 * and lines at one, two or four times that size, and averages the samples down. A glyph reference
 * is good only until the next GetGlyph or SetCacheLimit call.
 */
#include "platform/os/font_library.h"

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>

#include "platform/cp932.h"
#include "platform/error_logger.h"
#include "platform/os/font_face.h"
#include "platform/sj.h"

namespace zvn {
namespace {

int Scale(int level) { return level <= 0 ? 1 : level == 1 ? 2 : 4; }

int ClampLevel(int level) { return std::clamp(level, 0, 2); }

// Each part has its own bits: code 0 to 15, flags 16 to 19, level 20 to 23, size 24 to 39, face
// from 40. Face 1, size 16, level 1, plain, code 0x41 gives 0x10010100041. Anything new that
// changes a letter's pixels needs bits here too, or the cache returns the wrong letter.
uint64_t GlyphKey(int face, const ZGlyphStyle& style, int level, unsigned code) {
  const unsigned flags = (style.bold ? 1u : 0u) | (style.italic ? 2u : 0u) | (style.underline ? 4u : 0u) |
                         (style.strikeOut ? 8u : 0u);
  return (static_cast<uint64_t>(face) << 40) | (static_cast<uint64_t>(style.size) << 24) |
         (static_cast<uint64_t>(level) << 20) | (static_cast<uint64_t>(flags) << 16) | code;
}

// The one code point of a CP932 character; false when the bytes are none.
bool ToCodePoint(unsigned code, bool doubleByte, unsigned* out) {
  std::string bytes;
  if (doubleByte) bytes.push_back(static_cast<char>(code >> 8));
  bytes.push_back(static_cast<char>(code & 0xFF));
  std::string utf8;
  if (!TryCp932ToUtf8(bytes, utf8) || utf8.empty()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  int extra = p[0] < 0x80 ? 0 : p[0] < 0xE0 ? 1 : p[0] < 0xF0 ? 2 : 3;
  // The bytes must be exactly one UTF-8 sequence. E3 81 82 has two extra bytes, so the lead gives
  // 3 and the loop makes 0xC1, then 0x3042.
  if (static_cast<int>(utf8.size()) != extra + 1) return false;
  unsigned cp = extra == 0 ? p[0] : p[0] & (0x3Fu >> extra);
  for (int i = 1; i <= extra; ++i) cp = (cp << 6) | (p[i] & 0x3Fu);
  *out = cp;
  return true;
}

// font units -> pixels at `pixels` per em, rounded.
int FontUnits(FT_Face ft, long units, int pixels) {
  const long long v = static_cast<long long>(units) * pixels;
  const long long em = ft->units_per_EM ? ft->units_per_EM : 2048;
  // Halves round away from zero on both sides: with 1000 units per em and 10 pixels, 250 units
  // give 3 and -250 give -3.
  return static_cast<int>(v >= 0 ? (2 * v + em) / (2 * em) : -((-2 * v + em) / (2 * em)));
}

int Baseline(FT_Face ft, int pixels) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  return FontUnits(ft, os2 ? os2->sTypoAscender : ft->ascender, pixels);
}

void FillRows(std::vector<uint8_t>& box, int boxWidth, int boxHeight, int top, int rows, int width) {
  for (int y = std::max(top, 0); y < std::min(top + rows, boxHeight); ++y)
    std::fill_n(box.begin() + static_cast<std::ptrdiff_t>(y) * boxWidth, std::min(width, boxWidth), 255);
}

}  // namespace

// A null library makes every OpenFile fail, so faces come out as -1 and Measure and Render return
// 0 for them.
ZFontLibrary::ZFontLibrary() {
  if (FT_Init_FreeType(&m_Library)) {
    m_Library = nullptr;
    ErrorLogger().Out("ZFontLibrary: FreeType could not start; text draws nothing.");
  }
}

ZFontLibrary::~ZFontLibrary() {
  // Faces go first, because FT_Done_FreeType destroys those still open and their handles would
  // then be dead.
  for (Face& f : m_Faces) FT_Done_Face(f.ft);
  if (m_Library) FT_Done_FreeType(m_Library);
}

int ZFontLibrary::FindFace(const std::string& faceName) {
  auto known = m_FaceByName.find(faceName);
  if (known != m_FaceByName.end()) return known->second;
  const ZFontFaceFile file = ResolveFontFace(faceName);
  int face = -1;
  if (file.path.empty()) {
    ErrorLogger().Out("%s%s", "No font file for the face ", faceName.c_str());
  } else {
    face = OpenFile(file.path, file.index);
    if (face >= 0 && !file.installed) {
      ErrorLogger().Out("%s%s%s%s", "The face ", faceName.c_str(), " is not installed; in its place: ",
                        Utf8ToCp932(file.family).c_str());
    }
  }
  // A failure is remembered as well, so a missing face costs one search and one log entry.
  m_FaceByName[faceName] = face;
  return face;
}

int ZFontLibrary::OpenFile(const std::string& path, int index) {
  const auto key = std::make_pair(path, index);
  auto known = m_FaceByFile.find(key);
  if (known != m_FaceByFile.end()) return known->second;
  FT_Face ft = nullptr;
  int face = -1;
  // Face numbers are part of the cache key, which keeps eight bits of them.
  if (m_Library && m_Faces.size() < 255 && FT_New_Face(m_Library, path.c_str(), index, &ft) == 0) {
    face = static_cast<int>(m_Faces.size());
    m_Faces.push_back(Face{ft, 0});
  } else {
    ErrorLogger().Out("%s%s", "The font file cannot be opened: ", Utf8ToCp932(path).c_str());
  }
  m_FaceByFile[key] = face;
  return face;
}

int ZFontLibrary::FallbackFace() {
  // -2 means not looked up yet, while -1 means looked up and not found.
  if (m_Fallback == -2) m_Fallback = FindFace("ＭＳ ゴシック"_sj);
  return m_Fallback;
}

void ZFontLibrary::SetCacheLimit(std::size_t bytes) {
  m_CacheLimit = bytes;
  // The least recently used glyphs are at the back and go first. The amount taken off must equal
  // what GetGlyph added, or the unsigned total would drift. Unlike GetGlyph, this may empty the
  // list.
  while (m_CacheBytes > m_CacheLimit && !m_Glyphs.empty()) {
    m_CacheBytes -= m_Glyphs.back().second.alpha.size() + sizeof(Glyph);
    m_GlyphIndex.erase(m_Glyphs.back().first);
    m_Glyphs.pop_back();
  }
}

const ZFontLibrary::Glyph& ZFontLibrary::GetGlyph(int face, const ZGlyphStyle& style, int level, unsigned code,
                                                  bool doubleByte) {
  const uint64_t key = GlyphKey(face, style, level, code);
  auto it = m_GlyphIndex.find(key);
  if (it != m_GlyphIndex.end()) {
    // Splicing moves the node to the front without invalidating its iterator, so the index entry
    // stays correct.
    m_Glyphs.splice(m_Glyphs.begin(), m_Glyphs, it->second);
    return it->second->second;
  }
  if (m_CacheLimit == 0) {
    m_Uncached = MakeGlyph(face, style, level, code, doubleByte);
    return m_Uncached;
  }
  m_Glyphs.emplace_front(key, MakeGlyph(face, style, level, code, doubleByte));
  m_GlyphIndex[key] = m_Glyphs.begin();
  m_CacheBytes += m_Glyphs.front().second.alpha.size() + sizeof(Glyph);
  // The newest glyph stays even over the budget: the caller holds it.
  while (m_CacheBytes > m_CacheLimit && m_Glyphs.size() > 1) {
    m_CacheBytes -= m_Glyphs.back().second.alpha.size() + sizeof(Glyph);
    m_GlyphIndex.erase(m_Glyphs.back().first);
    m_Glyphs.pop_back();
  }
  return m_Glyphs.front().second;
}

bool ZFontLibrary::SetPixelSize(Face& face, int pixels) {
  // pixelSize mirrors the size set in FreeType. At levels 1 and 2 a glyph needs two sizes, the
  // letter size for metrics and the scaled one for drawing, so the face switches between them.
  if (face.pixelSize == pixels) return true;
  if (FT_Set_Pixel_Sizes(face.ft, 0, static_cast<FT_UInt>(pixels))) return false;
  face.pixelSize = pixels;
  return true;
}

void ZFontLibrary::ReportOnce(unsigned code, const char* what) {
  // The key is the code alone, so a letter missing from several faces is still named once.
  if (!m_Reported.insert(code).second) return;
  ErrorLogger().Out("The letter %X %s; it draws nothing.", code, what);
}

ZFontLibrary::Glyph ZFontLibrary::MakeGlyph(int face, const ZGlyphStyle& style, int level, unsigned code,
                                            bool doubleByte) {
  const int size = style.size;
  Glyph g;
  g.height = size;
  // These defaults stand when no glyph can be loaded: at size 16, a double-byte letter advances 16
  // and a single-byte one 8. The empty alpha tells Render to leave a blank of that width.
  g.advance = doubleByte ? size : size / 2;
  unsigned cp = 0;
  if (!ToCodePoint(code, doubleByte, &cp)) {
    ReportOnce(code, "is no CP932 character");
    return g;
  }
  int use = face;
  FT_UInt index = FT_Get_Char_Index(m_Faces[face].ft, cp);
  if (index == 0) {
    const int fallback = FallbackFace();
    if (fallback >= 0 && fallback != face) {
      index = FT_Get_Char_Index(m_Faces[fallback].ft, cp);
      use = fallback;
    }
  }
  // The reference is taken only now, because FallbackFace may open a face and so move the elements
  // of m_Faces.
  Face& f = m_Faces[use];
  if (index == 0 || !SetPixelSize(f, size) || FT_Load_Glyph(f.ft, index, FT_LOAD_NO_BITMAP)) {
    ReportOnce(code, "has no glyph in the face or in IPAGothic");
    return g;
  }
  int boldPixels = 0;
  if (style.bold) {
    // FreeType's own emboldening strength, in whole pixels.
    const FT_Pos strength = FT_MulFix(f.ft->units_per_EM, f.ft->size->metrics.y_scale) / 24;
    // Strength is in 64ths of a pixel, about a 24th of the em: size 48 gives 128, which is 2
    // pixels, and small sizes get at least 1.
    boldPixels = std::max(1, static_cast<int>((strength + 32) >> 6));
  }
  // The advance is read before RenderOutline loads the glyph again at another size. It therefore
  // doesn't depend on the level. 10.5 pixels are 672 units and round to 11.
  g.advance = static_cast<int>((f.ft->glyph->advance.x + 32) >> 6) + boldPixels;
  g.width = g.advance + (style.italic ? size / 4 : 0);
  const int d = Scale(level);
  const int boxWidth = d * g.width, boxHeight = d * size;
  std::vector<uint8_t> box(static_cast<std::size_t>(boxWidth) * boxHeight, 0);
  RenderOutline(f, index, style, d, boldPixels, boxWidth, box);
  // The lines run over the advance, not the wider italic box, so they end where the next letter
  // begins.
  AddLines(f, style, d, d * g.advance, box);
  // d x d samples make one pixel.
  g.alpha.assign(static_cast<std::size_t>(g.width) * size, 0);
  const int samples = d * d;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < g.width; ++x) {
      int sum = 0;
      for (int sy = 0; sy < d; ++sy) {
        const uint8_t* row = &box[static_cast<std::size_t>(y * d + sy) * boxWidth + x * d];
        for (int sx = 0; sx < d; ++sx) sum += row[sx];
      }
      // At level 1, samples of 255, 255, 0 and 0 sum to 510 and give 127.
      g.alpha[static_cast<std::size_t>(y) * g.width + x] = static_cast<uint8_t>(sum / samples);
    }
  }
  return g;
}

void ZFontLibrary::RenderOutline(Face& face, unsigned glyphIndex, const ZGlyphStyle& style, int d, int boldPixels,
                                 int boxWidth, std::vector<uint8_t>& box) {
  const int pixels = d * style.size;
  // On failure the box stays blank, but the letter keeps the advance already set.
  if (!SetPixelSize(face, pixels) || FT_Load_Glyph(face.ft, glyphIndex, FT_LOAD_NO_BITMAP)) return;
  FT_GlyphSlot slot = face.ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
  FT_Outline* outline = &slot->outline;
  const int base = Baseline(face.ft, pixels);
  if (boldPixels > 0) {
    // Wider to the right only, thicker evenly up and down.
    FT_BBox before, after;
    FT_Outline_Get_CBox(outline, &before);
    // Outline units are 64ths of a box pixel. One bold pixel at scale 4 is 256 units, four box
    // pixels, and one pixel again after averaging.
    const FT_Pos strength = static_cast<FT_Pos>(d) * boldPixels * 64;
    FT_Outline_EmboldenXY(outline, strength, strength);
    FT_Outline_Get_CBox(outline, &after);
    FT_Outline_Translate(outline, before.xMin - after.xMin,
                         ((before.yMin - after.yMin) + (before.yMax - after.yMax)) / 2);
  }
  if (style.italic) {
    // x += y / 4 about the bottom of the box, so nothing moves left.
    FT_Matrix shear{0x10000, 0x4000, 0, 0x10000};
    FT_Outline_Transform(outline, &shear);
    // The shear turns about the baseline and would push the part below it left. With 16 pixels and
    // the baseline at 14, the bottom moves left by half a pixel, and 2 * 16 = 32 units bring it
    // back.
    FT_Outline_Translate(outline, static_cast<FT_Pos>(pixels - base) * 16, 0);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL)) return;
  const FT_Bitmap& bitmap = slot->bitmap;
  const int boxHeight = pixels;
  for (int r = 0; r < static_cast<int>(bitmap.rows); ++r) {
    // bitmap_top counts upwards from the baseline and box rows count downwards: with base 14 and
    // bitmap_top 12, the first bitmap row lands in row 2.
    const int y = base - slot->bitmap_top + r;
    if (y < 0 || y >= boxHeight) continue;
    const uint8_t* src = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
    uint8_t* dst = &box[static_cast<std::size_t>(y) * boxWidth];
    for (int c = 0; c < static_cast<int>(bitmap.width); ++c) {
      const int x = slot->bitmap_left + c;
      if (x >= 0 && x < boxWidth) dst[x] = std::max(dst[x], src[c]);
    }
  }
}

void ZFontLibrary::AddLines(Face& face, const ZGlyphStyle& style, int d, int width, std::vector<uint8_t>& box) {
  const int pixels = d * style.size;
  // This relies on the box having exactly `pixels` rows, as MakeGlyph allocates it.
  const int boxWidth = static_cast<int>(box.size() / pixels);
  const int base = Baseline(face.ft, pixels);
  if (style.underline) {
    const int thick = std::max(1, FontUnits(face.ft, face.ft->underline_thickness, pixels));
    const int centre = base - FontUnits(face.ft, face.ft->underline_position, pixels);
    // The IPA faces put it below the em box, which is all the letter has.
    FillRows(box, boxWidth, pixels, std::min(centre - thick / 2, pixels - thick), thick, width);
  }
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.ft, FT_SFNT_OS2));
  if (style.strikeOut && os2) {
    const int thick = std::max(1, FontUnits(face.ft, os2->yStrikeoutSize, pixels));
    // The strikeout position is the top edge of the stroke, so no half thickness is taken off as
    // for the underline.
    FillRows(box, boxWidth, pixels, base - FontUnits(face.ft, os2->yStrikeoutPosition, pixels), thick, width);
  }
}

int ZFontLibrary::Measure(int face, const ZGlyphStyle& style, std::string_view text) {
  // A face of -1 from FindFace may be passed in and measures 0.
  if (face < 0 || face >= static_cast<int>(m_Faces.size()) || style.size < 1 || style.size >= kMaxSize) return 0;
  const int level = ClampLevel(style.level);
  int width = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = CharLength(text, i);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data() + i);
    const unsigned code = len == 2 ? (p[0] << 8) | p[1] : p[0];
    width += GetGlyph(face, style, level, code, len == 2).advance;
    i += len;
  }
  return width;
}

int ZFontLibrary::Render(int face, const ZGlyphStyle& style, std::string_view text, uint32_t* out, int pitch,
                         int w, int h, int x, int y) {
  if (face < 0 || face >= static_cast<int>(m_Faces.size()) || style.size < 1 || style.size >= kMaxSize) return 0;
  const int level = ClampLevel(style.level);
  // Rows are clipped here once for all letters: y = -3, size 16 and h = 10 leave rows 3 to 12,
  // which land in 0 to 9.
  const int rowBegin = std::max(0, -y), rowEnd = std::min(style.size, h - y);
  // Glyph boxes follow each other with overlaps: columns before `written`
  // already hold coverage and keep the larger, later ones are written.
  int pen = x, written = x;
  auto put = [&](int left, int width, const uint8_t* alpha, int alphaPitch) {
    const int c0 = std::max(left, 0), c1 = std::min(left + width, w), split = std::clamp(written, c0, c1);
    for (int r = rowBegin; r < rowEnd; ++r) {
      uint32_t* dst = out + static_cast<std::ptrdiff_t>(y + r) * pitch;
      if (!alpha) {
        // A blank clears only columns not yet written, so ink reaching in from the letter before
        // survives.
        std::fill(dst + split, dst + c1, 0u);
        continue;
      }
      const uint8_t* src = alpha + static_cast<std::ptrdiff_t>(r) * alphaPitch - left;
      // In italic at size 16, a letter with advance 16 is 20 wide. If it starts at column 0, the
      // next starts at 16: columns 16 to 19 take the larger value, and those from 20 on are
      // overwritten.
      for (int c = c0; c < split; ++c) dst[c] = std::max<uint32_t>(dst[c], src[c]);
      for (int c = split; c < c1; ++c) dst[c] = src[c];
    }
    written = std::max(written, left + width);
  };
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = CharLength(text, i);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data() + i);
    const unsigned code = len == 2 ? (p[0] << 8) | p[1] : p[0];
    const Glyph& g = GetGlyph(face, style, level, code, len == 2);
    if (g.alpha.empty()) {
      put(pen, g.advance, nullptr, 0);
    } else {
      put(pen, g.width, g.alpha.data(), g.width);
    }
    pen += g.advance;
    i += len;
  }
  // The slant's room after the last letter.
  if (style.italic) put(pen, style.size / 4, nullptr, 0);
  // The width doesn't depend on how much of the text was clipped.
  return pen - x + (style.italic ? style.size / 4 : 0);
}

}  // namespace zvn
