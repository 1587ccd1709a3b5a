/*
 * Draws the source rectangles of one transition frame, either through the destination's own blit
 * or row by row straight into its pixels. RunTransition settles the end phases and the empty
 * source, then builds a TransitionPieces for the frame and lets the family's function feed it
 * rectangles. The constructor chooses the path once for all unscaled pieces. On the direct path
 * the latest piece stays pending so that it can be joined, and the destructor draws the last one
 * before RunTransition returns.
 */
#include "graphics/transitions/transition_pieces.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "graphics/transitions/transition_family.h"

namespace zvn {

namespace {

// Read only in the constructor, so a change affects frames begun later, not one being drawn.
bool g_ForceGeneral = false;

// Rows of 1 to 8 pixels, the most common pieces, in copies of fixed sizes
// (the second may overlap the first), which cost less than a memcpy call.
inline void CopyShortRow(uint32_t* d, const uint32_t* s, int n) {
  // For n = 7 the two copies cover pixels 0 to 3 and 3 to 6; for n = 4 they cover the same four. n
  // must be 1 to 8: a longer row would keep a gap in the middle, and 0 would still write a pixel.
  if (n >= 4) {
    std::memcpy(d, s, 16);
    std::memcpy(d + n - 4, s + n - 4, 16);
  } else if (n >= 2) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 2, s + n - 2, 8);
  } else {
    *d = *s;
  }
}

}  // namespace

void TransitionPieces::ForceGeneralPath(bool force) { g_ForceGeneral = force; }

TransitionPieces::TransitionPieces(CPlaneBase* dst, const CDIBPlane* src, int blitMode, int rate,
                                   const RECT* clip)
    : m_Dst(dst), m_Src(src), m_BlitMode(blitMode), m_Rate(rate), m_UserClip(clip) {
  src->GetSize(&m_SrcW, &m_SrcH);
  auto* plane = dynamic_cast<CDIBPlane*>(dst);
  // A plane drawn onto itself keeps the plane operation's order of reading.
  if (g_ForceGeneral || plane == nullptr || plane == src || blitMode < 0 || blitMode > 3) return;
  BlitOp op = kOpBltFast;
  switch (blitMode) {
    case 1: op = kOpBlt; break;
    case 2:
      op = kOpAlphaBlendBlt;
      m_Params.dstMul = RateDstMul(rate);
      m_Params.srcMul = RateSrcMul(rate);
      break;
    case 3: op = src->HasAlpha() ? kOpAlphaBlt : kOpBlt; break;
    default: break;
  }
  m_Params.key = src->GetColorKey();
  m_Copy = op == kOpBltFast;
  m_Row = GetBlitKernels(plane->Impl().GetSemantics(), ActiveBlitBackend())->rows[op];
  m_DstPixels = plane->GetPixels();
  m_SrcPixels = src->GetPixels();
  // Pitches come in bytes and a pixel takes 4, so the row steps below count whole pixels.
  m_DstPitch = plane->Impl().GetPitch() / 4;
  m_SrcPitch = src->Impl().GetPitch() / 4;
  const RECT whole = plane->GetRect();
  // DrawDirect has no other bound for its writes than m_Clip, so the clip is cut to the plane
  // here. A clip wholly outside becomes an empty rectangle, for which DrawDirect finds no pixels
  // or rows.
  m_Clip = clip != nullptr ? *clip : whole;
  m_Clip.left = std::max(m_Clip.left, 0);
  m_Clip.top = std::max(m_Clip.top, 0);
  m_Clip.right = std::min(m_Clip.right, whole.right);
  m_Clip.bottom = std::min(m_Clip.bottom, whole.bottom);
  m_Direct = true;
}

void TransitionPieces::DrawDirect() {
  Piece p = m_Piece;
  if (p.l < 0) {
    // Source and destination move together: l = -3 at u = 10 becomes l = 0 at u = 13, so the
    // remaining pixels keep their place.
    p.u -= p.l;
    p.l = 0;
  }
  if (p.t < 0) {
    p.v -= p.t;
    p.t = 0;
  }
  p.r = std::min(p.r, m_SrcW);
  p.b = std::min(p.b, m_SrcH);
  if (p.l >= p.r || p.t >= p.b) return;
  if (p.u < m_Clip.left) {
    p.l += m_Clip.left - p.u;
    p.u = m_Clip.left;
  }
  if (p.v < m_Clip.top) {
    p.t += m_Clip.top - p.v;
    p.v = m_Clip.top;
  }
  // The clip may have pushed l past r or u past the right edge; n is then 0 or negative and
  // nothing is drawn.
  const int n = std::min(p.r - p.l, m_Clip.right - p.u);
  const int rows = std::min(p.b - p.t, m_Clip.bottom - p.v);
  if (n <= 0 || rows <= 0) return;
  uint32_t* d = m_DstPixels + p.v * m_DstPitch + p.u;
  const uint32_t* s = m_SrcPixels + p.t * m_SrcPitch + p.l;
  if (!m_Copy) {
    for (int i = 0; i < rows; ++i, d += m_DstPitch, s += m_SrcPitch) m_Row(d, s, n, m_Params);
  } else if (n <= 8) {
    for (int i = 0; i < rows; ++i, d += m_DstPitch, s += m_SrcPitch) CopyShortRow(d, s, n);
  } else {
    for (int i = 0; i < rows; ++i, d += m_DstPitch, s += m_SrcPitch) std::memcpy(d, s, static_cast<size_t>(n) * 4);
  }
}

void TransitionPieces::DrawStretched(int l, int t, int r, int b, int u, int v, int cx, int cy) {
  // The pending piece was asked for earlier, so it must be drawn before the stretched one, which
  // may overlap it.
  Flush();
  const SIZE stretch{cx, cy};
  DrawGeneral(l, t, r, b, u, v, &stretch);
}

int TransitionPieces::DestinationWidth() const {
  int w = 0, h = 0;
  m_Dst->GetSize(&w, &h);
  return w;
}

int TransitionPieces::DestinationHeight() const {
  int w = 0, h = 0;
  m_Dst->GetSize(&w, &h);
  return h;
}

void TransitionPieces::DrawGeneral(int l, int t, int r, int b, int u, int v, const SIZE* stretch) {
  const RECT piece{l, t, r, b};
  BltByMode(m_Dst, m_Src, u, v, m_BlitMode, m_Rate, &piece, stretch, m_UserClip);
}

int BltByMode(CPlaneBase* dst, const CDIBPlane* src, int x, int y, int blitMode, int rate, const RECT* srcRect,
              const SIZE* stretch, const RECT* clip) {
  RECT c{};
  RECT* cp = CopyClip(clip, c);
  switch (blitMode) {
    case 0: return dst->BltFast(src, x, y, srcRect, stretch, cp);
    case 1: return dst->Blt(src, x, y, srcRect, stretch, cp);
    case 2: return dst->AlphaBlendBltRate(src, x, y, rate, srcRect, stretch, cp);
    case 3: return dst->BltNatural(src, x, y, srcRect, stretch, cp);
    default: return 0;
  }
}

int RunTransition(FamilyDraw draw, int mode, CPlaneBase* dst, const CDIBPlane* src, int x, int y, int phase,
                  int blitMode, int rate, const RECT* clip) {
  if (phase <= 0) return 0;
  if (phase >= 256) return BltByMode(dst, src, x, y, blitMode, rate, nullptr, nullptr, clip);
  int w = 0, h = 0;
  src->GetSize(&w, &h);
  // The drawing functions count on at least one row and one column; some take w - 1 or h - 1 as a
  // valid index.
  if (w <= 0 || h <= 0) return 0;
  TransitionPieces pieces(dst, src, blitMode, rate, clip);
  draw(mode, pieces, TransitionFrame{w, h, phase, x, y});
  return 0;
}

}  // namespace zvn
