// The font manager: font numbers to glyphs. -1 is the user's font setting,
// 0 and 1 the two built-in Japanese faces, 2 and above the graphic fonts
// loaded from "zft" definition files in load order, each pairing letters
// with cells of an image and naming a face to fall back on.
//
// zft keys besides the cell lines: #FTT kind (1: glyph images shown as they
// are; else coverage masks scaled to the letter), #FSF fallback font,
// $FTL one string per glyph (its first letter counts), #FTG the glyph's
// cell, #FTP its advance in thousandths of the letter size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "layers/cell_control.h"
#include "platform/os/font_library.h"
#include "script/services_text.h"
#include "text/text_draw_info.h"

struct ZZftGlyphEntry {
  // 0 for a single-byte letter.
  unsigned char m_SecondByte = 0;
  // -1: none.
  int m_Cell = -1;
  // Thousandths of the letter size; -1: none.
  int m_Advance = -1;
};

class ZZftGlyphTable {
 public:
  ZZftGlyphTable() : m_Entries(256) {}
  void Add(const std::string& text, int cell, int advance);
  // The latest entry of the text's first letter; -1, -1 when there is none.
  void Find(const std::string& text, int* cell, int* advance) const;

  int m_Kind = 0;
  int m_Fallback = 0;

 private:
  std::vector<std::vector<ZZftGlyphEntry>> m_Entries;
};

class ZZftFile : public ZFontManagerInterface {
 public:
  // The longest text, in bytes before its first line feed, that is
  // measured and rendered; a longer one is cut on a letter boundary.
  static constexpr std::size_t kMaxTextBytes = 255;

  // textFont: the user's font setting, read at every use so that a new
  // choice applies at once; it outlives the manager.
  explicit ZZftFile(const std::string& textFont);
  ~ZZftFile() override;
  ZZftFile(const ZZftFile&) = delete;
  ZZftFile& operator=(const ZZftFile&) = delete;

  void AddLoad(const std::string& fileName) override;
  // kind: the table kind of the graphic font that supplied the glyph, -1
  // for a face's extent.
  void GetTextExtent(const ZTextDrawInfo& record, int* width, int* height, int* kind);
  void GetGdiTextExtent(int* width, int* height, const ZTextDrawInfo& record);
  // The coverage of the record (0 to 255 a pixel), already averaged to its
  // antialias level, over its whole extent in the glyph plane from (0, 0).
  void RenderText(CDIBPlane& glyphPlane, const ZTextDrawInfo& record, int* width, int* height);
  // A kind-1 glyph into the target at x, y, at its own size.
  void DrawGlyph(CDIBPlane& target, const ZTextDrawInfo& record, int x, int y);
  std::string GetFontName(int font) const;

  int GetGraphicFontCount() const { return static_cast<int>(m_GlyphTables.size()); }
  // The cells of graphic font n (n >= 2); nullptr for none.
  ZCellControl* GetCellControl(int font);

 private:
  // The glyph table of graphic font n and the cell it has for the text.
  struct GraphicGlyph {
    ZCellControl* cells = nullptr;
    const ZZftGlyphTable* table = nullptr;
    int cell = -1;
    int width = 0;
  };
  bool FindGraphicGlyph(const ZTextDrawInfo& record, GraphicGlyph* glyph);
  // The face of the record's font and its letter style; false when no face.
  bool FaceOf(const ZTextDrawInfo& record, int* face, zvn::ZGlyphStyle* style);

  std::vector<std::unique_ptr<ZCellControl>> m_CellControls;
  std::vector<ZZftGlyphTable> m_GlyphTables;
  const std::string& m_TextFont;
  zvn::ZFontLibrary m_Fonts;
};
