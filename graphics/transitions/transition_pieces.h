// The pieces of one call of a transition routine: source rectangles of the
// new picture drawn by the blit mode's plane operation. Onto a CDIBPlane
// the unscaled pieces take a direct path instead, which skips the general
// blit set-up (the small pieces of the dissolves and flights would spend
// most of their time there) and joins pieces that continue each other in
// one row; it gives the plane operation's bytes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/blit_kernels.h"
#include "graphics/dib_plane.h"
#include "graphics/plane.h"

namespace zvn {

class TransitionPieces {
 public:
  // blitMode 0 BltFast, 1 Blt, 2 AlphaBlendBltRate with rate, 3 BltNatural;
  // any other draws nothing.
  TransitionPieces(CPlaneBase* dst, const CDIBPlane* src, int blitMode, int rate, const RECT* clip);
  ~TransitionPieces() { Flush(); }
  TransitionPieces(const TransitionPieces&) = delete;
  TransitionPieces& operator=(const TransitionPieces&) = delete;

  // Source rectangle (l, t, r, b) with its top-left corner at (u, v).
  void Draw(int l, int t, int r, int b, int u, int v) {
    if (!m_Direct) {
      DrawGeneral(l, t, r, b, u, v, nullptr);
      return;
    }
    if (m_Pending && t == m_Piece.t && b == m_Piece.b && v == m_Piece.v && l == m_Piece.r &&
        u == m_Piece.u + (m_Piece.r - m_Piece.l)) {
      m_Piece.r = r;
      return;
    }
    Flush();
    if (r <= l || b <= t) return;
    m_Piece = Piece{l, t, r, b, u, v};
    m_Pending = true;
  }

  // The same piece stretched to cx x cy; always the plane operation.
  void DrawStretched(int l, int t, int r, int b, int u, int v, int cx, int cy);

  // Width of the destination (the routines that stretch over its rest).
  int DestinationWidth() const;
  int DestinationHeight() const;

  // Test seam: every piece through the plane operation.
  static void ForceGeneralPath(bool force);

 private:
  struct Piece {
    int l, t, r, b, u, v;
  };

  void Flush() {
    if (!m_Pending) return;
    m_Pending = false;
    DrawDirect(m_Piece);
  }

  // The unscaled blit of the plane implementation: the source rectangle cut
  // to the source (the destination moving with it), then the clip.
  void DrawDirect(Piece p) {
    if (p.r <= p.l || p.b <= p.t) return;
    if (p.l < 0) {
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
    const int n = std::min(p.r - p.l, m_Clip.right - p.u);
    const int rows = std::min(p.b - p.t, m_Clip.bottom - p.v);
    if (n <= 0 || rows <= 0) return;
    const CDIBPlaneImpl& src = m_Src->Impl();
    CDIBPlaneImpl& dst = m_DstPlane->Impl();
    for (int i = 0; i < rows; ++i) {
      uint32_t* d = dst.GetRow(p.v + i) + p.u;
      const uint32_t* s = src.GetRow(p.t + i) + p.l;
      if (m_Copy) {
        std::memcpy(d, s, static_cast<size_t>(n) * sizeof(uint32_t));
      } else {
        m_Row(d, s, n, m_Params);
      }
    }
  }

  void DrawGeneral(int l, int t, int r, int b, int u, int v, const SIZE* stretch);

  CPlaneBase* m_Dst;
  const CDIBPlane* m_Src;
  int m_BlitMode;
  int m_Rate;
  const RECT* m_UserClip;
  int m_SrcW = 0;
  int m_SrcH = 0;
  // The direct path: the destination's pixels, the clip within them and
  // the row rule of the blit mode.
  bool m_Direct = false;
  CDIBPlane* m_DstPlane = nullptr;
  RECT m_Clip{};
  bool m_Copy = false;
  BlitRowFn m_Row = nullptr;
  BlitParams m_Params{};
  bool m_Pending = false;
  Piece m_Piece{};
};

}  // namespace zvn
