#include "graphics/transitions/transition_pieces.h"

#include "graphics/transitions/transition_family.h"

namespace zvn {

namespace {

bool g_ForceGeneral = false;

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
  m_DstPlane = plane;
  const RECT whole = plane->GetRect();
  m_Clip = clip != nullptr ? *clip : whole;
  m_Clip.left = std::max(m_Clip.left, 0);
  m_Clip.top = std::max(m_Clip.top, 0);
  m_Clip.right = std::min(m_Clip.right, whole.right);
  m_Clip.bottom = std::min(m_Clip.bottom, whole.bottom);
  m_Direct = true;
}

void TransitionPieces::DrawStretched(int l, int t, int r, int b, int u, int v, int cx, int cy) {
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
  // The operation intersects the clip with the destination in place.
  RECT clip{};
  RECT* cp = nullptr;
  if (m_UserClip != nullptr) {
    clip = *m_UserClip;
    cp = &clip;
  }
  switch (m_BlitMode) {
    case 0: m_Dst->BltFast(m_Src, u, v, &piece, stretch, cp); break;
    case 1: m_Dst->Blt(m_Src, u, v, &piece, stretch, cp); break;
    case 2: m_Dst->AlphaBlendBltRate(m_Src, u, v, m_Rate, &piece, stretch, cp); break;
    case 3: m_Dst->BltNatural(m_Src, u, v, &piece, stretch, cp); break;
    default: break;
  }
}

int BltWholePicture(CPlaneBase* dst, const CDIBPlane* src, int x, int y, int blitMode, int rate, const RECT* clip) {
  RECT c{};
  RECT* cp = nullptr;
  if (clip != nullptr) {
    c = *clip;
    cp = &c;
  }
  switch (blitMode) {
    case 0: return dst->BltFast(src, x, y, nullptr, nullptr, cp);
    case 1: return dst->Blt(src, x, y, nullptr, nullptr, cp);
    case 2: return dst->AlphaBlendBltRate(src, x, y, rate, nullptr, nullptr, cp);
    case 3: return dst->BltNatural(src, x, y, nullptr, nullptr, cp);
    default: return 0;
  }
}

int RunTransition(FamilyDraw draw, int mode, CPlaneBase* dst, const CDIBPlane* src, int x, int y, int phase,
                  int blitMode, int rate, const RECT* clip) {
  if (phase <= 0) return 0;
  if (phase >= 256) return BltWholePicture(dst, src, x, y, blitMode, rate, clip);
  int w = 0, h = 0;
  src->GetSize(&w, &h);
  if (w <= 0 || h <= 0) return 0;
  TransitionPieces pieces(dst, src, blitMode, rate, clip);
  draw(mode, pieces, TransitionFrame{w, h, phase, x, y});
  return 0;
}

}  // namespace zvn
