// The text renderer: measures draw records and draws them as 32-bit pixels
// whose alpha is the glyph coverage, coloured, with shadow, outline,
// gradient and ruby. One renderer serves every record; its work planes grow
// in steps of 50 pixels and are reused for every piece.
#pragma once

#include "graphics/dib_plane.h"
#include "text/text_draw_info.h"

class ZZftFile;

class ZTextDraw : public ZTextRendererInterface {
 public:
  // fonts may be set later; without fonts every record measures 0 by 0.
  explicit ZTextDraw(ZZftFile* fonts = nullptr);
  void SetFonts(ZZftFile* fonts) { m_Fonts = fonts; }

  // Makes the work planes at least w x h (rounded to the next step above);
  // false when they cannot be made or would pass the largest plane side at
  // four times the size, after the error line.
  bool CheckWorkSize(int w, int h);
  int GetWorkWidth() const { return m_WorkWidth; }
  int GetWorkHeight() const { return m_WorkHeight; }

  void Measure(const ZTextDrawInfo& record, int* width, int* height) override;
  void Draw(const ZTextDrawInfo& record, CDIBPlane& plane) override;

  // The record its ruby strings are drawn with.
  static ZTextDrawInfo RubyRecord(const ZTextDrawInfo& record);

 private:
  struct Piece {
    int width = 0;
    int height = 0;
    int bareWidth = 0;
    int bareHeight = 0;
    int kind = -1;
  };
  Piece PieceSize(const ZTextDrawInfo& record);
  // The ruby strings side by side: summed width, greatest height.
  void RubySize(const ZTextDrawInfo& ruby, const ZTextDrawInfo& record, int* width, int* height);
  void DrawPiece(const ZTextDrawInfo& record, CDIBPlane& target, int x, int y);
  // The colour of every pixel of the w x h region from the coverage in the
  // glyph plane; a gradient when second >= 0.
  void Colour(CDIBPlane& plane, int w, int h, int colour, int second, int size);
  // The same into the target at x, y where there is coverage, as the
  // keyed copy of a composition of the letter alone would.
  void ColourInto(CDIBPlane& target, int x, int y, int w, int h, int colour, int second, int size);

  ZZftFile* m_Fonts;
  int m_WorkWidth = 0;
  int m_WorkHeight = 0;
  CDIBPlane m_MainPlane;
  CDIBPlane m_EdgePlane;
  CDIBPlane m_GlyphPlane;
  CDIBPlane m_CompPlane;
};

// Clips a blit of srcRect (null: the whole source of srcSize) placed at
// dstPos to both planes; false when nothing is left.
bool ClipBltRects(POINT dstPos, const RECT* srcRect, SIZE srcSize, SIZE dstSize, RECT* outSrc, RECT* outDst);

// The alpha-over of srcRect of src onto dst at x, y, within both planes.
void AlphaOverBlt(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, int x, int y, const RECT* srcRect);
