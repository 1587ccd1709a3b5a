// Letters as coverage: FreeType faces opened through fontconfig, metrics
// with the letter size as the em, and a glyph cache that keeps every glyph
// already reduced to its antialias level.
//
// Metrics: the extent of a line is the sum of the hinted advances by the
// letter size; the baseline row is the face's typo ascender at that size.
// Antialias level 1 renders at twice the size and averages 2 x 2 samples,
// level 2 at four times and 4 x 4. Bold emboldens the outline and widens
// the advance by its strength; italic shears the outline by a quarter of
// the size so that the ink stays in a box a quarter of the size wider.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zvn {

struct ZGlyphStyle {
  // Letter height in pixels.
  int size = 0;
  // 0, 1 or 2; anything else renders as the nearer of them.
  int level = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

class ZFontLibrary {
 public:
  // Letter sizes from which on nothing is rendered: the renderer's planes
  // end at 16384 pixels a side at four times the size.
  static constexpr int kMaxSize = 4096;

  ZFontLibrary();
  ~ZFontLibrary();
  ZFontLibrary(const ZFontLibrary&) = delete;
  ZFontLibrary& operator=(const ZFontLibrary&) = delete;

  // The face for a face name (CP932), each file opened once; -1 when there
  // is no font file at all. A name that is not installed takes the Japanese
  // match, and both are named once in the error log.
  int FindFace(const std::string& faceName);
  // The sum of the advances of a line of CP932 text.
  int Measure(int face, const ZGlyphStyle& style, std::string_view text);
  // The coverage of the text (0 to 255), reduced to the style's level, over
  // its whole box (Measure wide, plus a quarter of the size in italic, by
  // the size) in the w x h pixels at out (pitch in pixels), the top-left at
  // x, y; where letters overlap the larger coverage stays. The box's width.
  int Render(int face, const ZGlyphStyle& style, std::string_view text, uint32_t* out, int pitch, int w,
              int h, int x, int y);

  // The cache's budget in bytes of coverage; 0 renders every glyph anew.
  void SetCacheLimit(std::size_t bytes);
  std::size_t GetCacheBytes() const { return m_CacheBytes; }

 private:
  struct Face {
    FT_Face ft = nullptr;
    int pixelSize = 0;
  };
  struct Glyph {
    int advance = 0;
    int width = 0;
    int height = 0;
    // width x height coverage of the glyph's box at the letter size.
    std::vector<uint8_t> alpha;
  };
  using GlyphList = std::list<std::pair<uint64_t, Glyph>>;

  int OpenFile(const std::string& path, int index);
  int FallbackFace();
  const Glyph& GetGlyph(int face, const ZGlyphStyle& style, int level, unsigned code, bool doubleByte);
  Glyph MakeGlyph(int face, const ZGlyphStyle& style, int level, unsigned code, bool doubleByte);
  bool SetPixelSize(Face& face, int pixels);
  // The hinted advance and the ink at scale d in a box of boxWidth x
  // d * size, coverage into box.
  void RenderOutline(Face& face, unsigned glyphIndex, const ZGlyphStyle& style, int d, int boldPixels,
                     int boxWidth, std::vector<uint8_t>& box);
  void AddLines(Face& face, const ZGlyphStyle& style, int d, int width, std::vector<uint8_t>& box);
  void ReportOnce(unsigned code, const char* what);

  FT_Library m_Library = nullptr;
  std::vector<Face> m_Faces;
  std::map<std::string, int> m_FaceByName;
  std::map<std::pair<std::string, int>, int> m_FaceByFile;
  int m_Fallback = -2;
  // Letters already named in the error log.
  std::set<unsigned> m_Reported;
  GlyphList m_Glyphs;
  std::unordered_map<uint64_t, GlyphList::iterator> m_GlyphIndex;
  std::size_t m_CacheBytes = 0;
  std::size_t m_CacheLimit = 16u << 20;
  // The glyph given out when the cache keeps nothing.
  Glyph m_Uncached;
};

}  // namespace zvn
