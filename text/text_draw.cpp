/*
 * Turns draw records into coloured pixels, using glyph coverage taken from the fonts. Draw splits
 * a record into its base text and its ruby strings and hands each to DrawPiece, which sizes it,
 * makes the work planes large enough, renders coverage into the glyph plane and colours it. Text
 * without shadow or outline goes straight into the target, while styled text is layered in the
 * composition plane first. The pieces share the work planes, so what one piece leaves there lasts
 * only until the next.
 */
#include "text/text_draw.h"

#include <algorithm>
#include <cstdint>

#include "platform/error_logger.h"
#include "text/zft_file.h"

namespace {

constexpr int kWorkStep = 50;

// 0x00BBGGRR -> 0x00RRGGBB.
uint32_t ToPixelColour(int bgr) {
  const auto c = static_cast<uint32_t>(bgr);
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

// Blends each colour byte linearly from main at row t to second at row t + o. With bytes 255 and
// 0, t 3, o 22 and r 4 the result is 255 * 21 / 22 = 243. o must not be 0; RowColours calls this
// only for rows strictly inside its band, so an empty band never gets here.
uint32_t MixRow(uint32_t main, uint32_t second, int t, int o, int r) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = static_cast<int>(main >> shift & 0xFF), b = static_cast<int>(second >> shift & 0xFF);
    out |= static_cast<uint32_t>((a * (t + o - r) + b * (r - t)) / o) << shift;
  }
  return out;
}

inline uint32_t AlphaOver(uint32_t s, uint32_t d) {
  const uint32_t sa = s >> 24;
  if (sa == 0) return d;
  // The rule gives the source itself over no alpha or from an opaque source.
  if (sa == 255 || d < 0x01000000) return s;
  // The share of d that still shows: for sa 128 over an opaque pixel it is (255 * 127 + 255) >> 8
  // = 127, so u is 255. The added 255 keeps an opaque destination opaque.
  const uint32_t t = ((d >> 24) * (255 - sa) + 255) >> 8;
  if (t == 0) return s;
  const uint32_t u = sa + t;
  uint32_t out = u << 24;
  // Colours are stored unmultiplied, hence the division by the joint alpha: 200 at alpha 128 over
  // an opaque 100 gives (200 * 128 + 100 * 127) / 255 = 150.
  for (int shift = 0; shift < 24; shift += 8)
    out |= (((s >> shift & 0xFF) * sa + (d >> shift & 0xFF) * t) / u) << shift;
  return out;
}

}  // namespace

// Both rectangles come out equal in size, and neither is written when false is returned. A source
// 10 wide placed at x = -3 on a plane 5 wide gives source columns 3 to 8 and destination columns 0
// to 5.
bool ClipBltRects(POINT dstPos, const RECT* srcRect, SIZE srcSize, SIZE dstSize, RECT* outSrc, RECT* outDst) {
  RECT s = srcRect ? *srcRect : RECT{0, 0, srcSize.cx, srcSize.cy};
  int x = dstPos.x, y = dstPos.y;
  // Cut the source to its plane, moving the destination with it.
  if (s.left < 0) {
    x -= s.left;
    s.left = 0;
  }
  if (s.top < 0) {
    y -= s.top;
    s.top = 0;
  }
  s.right = std::min(s.right, srcSize.cx);
  s.bottom = std::min(s.bottom, srcSize.cy);
  // Then the destination to its plane, moving the source with it.
  if (x < 0) {
    s.left -= x;
    x = 0;
  }
  if (y < 0) {
    s.top -= y;
    y = 0;
  }
  // The far sides are cut last because they depend on the left and top already moved above. A
  // position beyond the plane makes the rectangle empty or inverted, which the next test catches.
  s.right = std::min(s.right, s.left + dstSize.cx - x);
  s.bottom = std::min(s.bottom, s.top + dstSize.cy - y);
  if (s.right <= s.left || s.bottom <= s.top) return false;
  *outSrc = s;
  *outDst = RECT{x, y, x + s.right - s.left, y + s.bottom - s.top};
  return true;
}

void AlphaOverBlt(CDIBPlaneImpl& dst, const CDIBPlaneImpl& src, int x, int y, const RECT* srcRect) {
  if (!dst.GetPixels() || !src.GetPixels()) return;
  RECT s, d;
  if (!ClipBltRects(POINT{x, y}, srcRect, SIZE{src.GetWidth(), src.GetHeight()},
                    SIZE{dst.GetWidth(), dst.GetHeight()}, &s, &d)) {
    return;
  }
  for (int row = 0; row < s.bottom - s.top; ++row) {
    const uint32_t* from = src.GetRow(s.top + row) + s.left;
    uint32_t* to = dst.GetRow(d.top + row) + d.left;
    for (int i = 0; i < s.right - s.left; ++i) to[i] = AlphaOver(from[i], to[i]);
  }
}

ZTextDraw::ZTextDraw(ZZftFile* fonts) : m_Fonts(fonts) { CheckWorkSize(1, 1); }

// The new size comes from this request alone, so a side that was larger before may shrink. Every
// piece therefore has to ask again before it uses the planes.
bool ZTextDraw::CheckWorkSize(int w, int h) {
  if (m_WorkWidth >= w && m_WorkHeight >= h) return true;
  // Always rounds past the request: 1 gives 50, 100 gives 150 and 120 gives 150.
  const int W = w / kWorkStep * kWorkStep + kWorkStep, H = h / kWorkStep * kWorkStep + kWorkStep;
  // A request over the limit leaves the present planes and their recorded size untouched.
  bool made = W <= kMaxPlaneSide / 4 && H <= kMaxPlaneSide / 4;
  if (made) {
    for (CDIBPlane* plane : {&m_MainPlane, &m_EdgePlane, &m_CompPlane}) {
      plane->SetUseDIBSection(plane != &m_CompPlane);
      made = plane->Create(W, H) == 0 && made;
    }
    m_GlyphPlane.SetUseDIBSection(true);
    made = m_GlyphPlane.Create(4 * W, 4 * H) == 0 && made;
    m_CompPlane.GetHasAlphaRef() = true;
    // Planes without pixels are made again by the next request.
    m_WorkWidth = made ? W : 0;
    m_WorkHeight = made ? H : 0;
  }
  if (!made) ErrorLogger().Out("ZTextDraw::CheckWorkSize %d %d", w, h);
  return made;
}

// Shadow, outline and main colour carry over, but the gradient does not. Size 28 gives 13; sizes
// below 4 give 0 or less, which PieceSize measures as nothing.
ZTextDrawInfo ZTextDraw::RubyRecord(const ZTextDrawInfo& record) {
  ZTextDrawInfo ruby = record;
  ruby.m_Size = record.m_Size / 2 - 1;
  ruby.m_UseSecondColor = 0;
  ruby.m_Ruby.clear();
  return ruby;
}

ZTextDraw::Piece ZTextDraw::PieceSize(const ZTextDrawInfo& record) {
  Piece p;
  // Nothing of a size below 1 reaches the fonts.
  if (!m_Fonts || record.m_Size < 1) return p;
  m_Fonts->GetTextExtent(record, &p.bareWidth, &p.bareHeight, &p.kind);
  p.width = p.bareWidth;
  p.height = p.bareHeight;
  // Only positive offsets add room, since a shadow going left or up is cut at the piece's edge. A
  // bare 28 x 28 with shadow 2, 3 and an outline becomes 31 x 32.
  if (record.m_Shadow) {
    if (record.m_ShadowX > 0) p.width += record.m_ShadowX;
    if (record.m_ShadowY > 0) p.height += record.m_ShadowY;
  }
  if (record.m_Outline) {
    ++p.width;
    ++p.height;
  }
  return p;
}

void ZTextDraw::RubySize(const ZTextDrawInfo& ruby, const ZTextDrawInfo& record, int* width, int* height) {
  *width = *height = 0;
  ZTextDrawInfo piece = ruby;
  for (const std::string& text : record.m_Ruby) {
    piece.m_Text = text;
    const Piece p = PieceSize(piece);
    *width += p.width;
    *height = std::max(*height, p.height);
  }
}

void ZTextDraw::Measure(const ZTextDrawInfo& record, int* width, int* height) {
  const Piece base = PieceSize(record);
  *width = base.width;
  *height = base.height;
  if (record.m_Ruby.empty()) return;
  int rw = 0, rh = 0;
  RubySize(RubyRecord(record), record, &rw, &rh);
  *width = std::max(base.width, rw);
  *height = base.height + rh;
}

// Ruby stands in a strip rh high at the top, with the base text below it. Whichever of the two is
// narrower is centred over the common width W, as Measure reports it.
void ZTextDraw::Draw(const ZTextDrawInfo& record, CDIBPlane& plane) {
  if (record.m_Ruby.empty()) {
    DrawPiece(record, plane, 0, 0);
    return;
  }
  const Piece base = PieceSize(record);
  ZTextDrawInfo ruby = RubyRecord(record);
  int rw = 0, rh = 0;
  RubySize(ruby, record, &rw, &rh);
  const int W = std::max(base.width, rw);
  DrawPiece(record, plane, rw > base.width ? (rw - base.width) / 2 : 0, rh);
  const int n = static_cast<int>(record.m_Ruby.size());
  // Each string gets a column of W / n, and the spare width is shared as an equal margin. With W
  // 100 and two strings totalling 60, s is 10 and they start at 10 and 60.
  const int s = base.width >= rw ? (W - rw) / (2 * n) : 0;
  for (int i = 0; i < n; ++i) {
    ruby.m_Text = record.m_Ruby[i];
    DrawPiece(ruby, plane, i * W / n + s, 0);
  }
}

namespace {

// Row r's colour of a region h high: the main colour, or with a second
// colour a vertical gradient over a band of 8/10 of the size.
class RowColours {
 public:
  RowColours(int colour, int second, int size, int h)
      : m_Main(ToPixelColour(colour)), m_Second(second >= 0 ? ToPixelColour(second) : m_Main), m_Gradient(second >= 0) {
    // The band is centred in the region. For size 28 and height 28 it is 22 rows from row 3, so
    // rows 0 to 3 are plain main colour and rows from 25 on are plain second colour.
    const int s = std::min(size, h);
    m_Band = s * 8 / 10;
    m_Top = (h - m_Band) / 2;
  }
  uint32_t operator()(int r) const {
    if (!m_Gradient || r <= m_Top) return m_Main;
    return r >= m_Top + m_Band ? m_Second : MixRow(m_Main, m_Second, m_Top, m_Band, r);
  }

 private:
  uint32_t m_Main, m_Second;
  bool m_Gradient;
  int m_Band = 0, m_Top = 0;
};

}  // namespace

// The low byte of each glyph pixel becomes the alpha. Pixels without coverage also get the colour,
// at alpha 0, so nothing of an earlier piece remains in the region.
void ZTextDraw::Colour(CDIBPlane& plane, int w, int h, int colour, int second, int size) {
  const RowColours colours(colour, second, size, h);
  for (int r = 0; r < h; ++r) {
    const uint32_t rgb = colours(r);
    const uint32_t* cover = m_GlyphPlane.Impl().GetRow(r);
    uint32_t* out = plane.Impl().GetRow(r);
    for (int x = 0; x < w; ++x) out[x] = cover[x] << 24 | rgb;
  }
}

void ZTextDraw::ColourInto(CDIBPlane& target, int x, int y, int w, int h, int colour, int second, int size) {
  CDIBPlaneImpl& out = target.Impl();
  RECT src, dst;
  if (!out.GetPixels() ||
      !ClipBltRects(POINT{x, y}, nullptr, SIZE{w, h}, SIZE{out.GetWidth(), out.GetHeight()}, &src, &dst)) {
    return;
  }
  // Built from the full height h, not the clipped one, so a letter cut by the target's edge keeps
  // its gradient in place.
  const RowColours colours(colour, second, size, h);
  for (int r = src.top; r < src.bottom; ++r) {
    const uint32_t rgb = colours(r);
    const uint32_t* cover = m_GlyphPlane.Impl().GetRow(r) + src.left;
    uint32_t* row = out.GetRow(dst.top + r - src.top) + dst.left;
    // Covered pixels replace the target's pixel, alpha included, instead of blending with it.
    for (int i = 0; i < src.right - src.left; ++i) row[i] = cover[i] ? cover[i] << 24 | rgb : row[i];
  }
}

// CheckWorkSize has to run before the glyphs are rendered, because it may make the planes anew. A
// piece with an empty extent, or one whose planes cannot be made, draws nothing.
void ZTextDraw::DrawPiece(const ZTextDrawInfo& record, CDIBPlane& target, int x, int y) {
  const Piece p = PieceSize(record);
  if (p.bareWidth <= 0 || p.bareHeight <= 0 || !CheckWorkSize(p.width, p.height)) return;
  // This kind is painted by the fonts directly and bypasses the work planes, colouring, shadow and
  // outline.
  if (p.kind == 1) {
    m_Fonts->DrawGlyph(target, record, x, y);
    return;
  }
  const RECT region{0, 0, std::min(p.width, m_WorkWidth), std::min(p.height, m_WorkHeight)};
  const int w = region.right, h = region.bottom;
  // A shadow at offset 0, 0 would lie wholly under the letter, so it counts as none and allows the
  // direct path below.
  const bool shadow = record.m_Shadow && (record.m_ShadowX != 0 || record.m_ShadowY != 0);
  const int second = record.m_UseSecondColor ? record.m_SecondColor : -1;
  // The glyph plane gets the coverage over the bare extent; the padding
  // around it is read too and so is cleared.
  if (region.right > p.bareWidth || region.bottom > p.bareHeight) m_GlyphPlane.Clear(0, &region);
  int gw = 0, gh = 0;
  m_Fonts->RenderText(m_GlyphPlane, record, &gw, &gh);
  if (!shadow && !record.m_Outline) {
    // The letter alone composes to itself where it has coverage and to 0
    // elsewhere, which the keyed copy skips: coloured straight into the
    // target.
    ColourInto(target, x, y, w, h, record.m_Color, second, record.m_Size);
    return;
  }
  // Colouring writes every pixel of the region of the main and edge planes.
  m_CompPlane.Clear(0, &region);
  Colour(m_MainPlane, w, h, record.m_Color, second, record.m_Size);
  Colour(m_EdgePlane, w, h, record.m_EdgeColor, -1, record.m_Size);
  const int sx = record.m_ShadowX, sy = record.m_ShadowY;
  const RECT bare{0, 0, p.bareWidth, p.bareHeight};
  CDIBPlaneImpl& comp = m_CompPlane.Impl();
  const CDIBPlaneImpl& edge = m_EdgePlane.Impl();
  // An outline is four copies of the edge-coloured glyph, each one pixel off. The copies going
  // left and up lose what falls outside the plane; those going right and down use the extra pixel
  // from PieceSize.
  auto around = [&](int cx, int cy) {
    AlphaOverBlt(comp, edge, cx - 1, cy, &bare);
    AlphaOverBlt(comp, edge, cx + 1, cy, &bare);
    AlphaOverBlt(comp, edge, cx, cy - 1, &bare);
    AlphaOverBlt(comp, edge, cx, cy + 1, &bare);
  };
  // Each layer covers the ones before it, so the letter itself must come last to stay on top of
  // its outline and shadow.
  if (record.m_Outline) around(0, 0);
  if (record.m_Outline && shadow) around(sx, sy);
  if (shadow) AlphaOverBlt(comp, edge, sx, sy, &bare);
  AlphaOverBlt(comp, m_MainPlane.Impl(), 0, 0, &bare);
  target.Blt(&m_CompPlane, x, y, &region, nullptr, nullptr);
}
