// The pieces of one call of a transition routine: source rectangles of the
// new picture drawn by the blit mode's plane operation. Onto a CDIBPlane
// the unscaled pieces take a direct path instead, which skips the general
// blit set-up (the small pieces of the dissolves and flights would spend
// most of their time there) and joins pieces that continue each other in
// one row; it gives the plane operation's bytes.
#pragma once

#include <cstddef>
#include <cstdint>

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
    if (m_Pending && r > l && t == m_Piece.t && b == m_Piece.b && v == m_Piece.v && l == m_Piece.r &&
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

  // Whether pieces take the direct path, which joins pieces that continue
  // each other in a row: a routine may then draw such a run as one piece.
  bool IsDirect() const { return m_Direct; }

  // Test seam: every piece through the plane operation.
  static void ForceGeneralPath(bool force);

 private:
  struct Piece {
    int l, t, r, b, u, v;
  };

  void Flush() {
    if (!m_Pending) return;
    m_Pending = false;
    DrawDirect();
  }

  // The pending piece as the unscaled blit of the plane implementation
  // draws it: the source rectangle cut to the source (the destination
  // moving with it), then the clip.
  void DrawDirect();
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
  uint32_t* m_DstPixels = nullptr;
  const uint32_t* m_SrcPixels = nullptr;
  ptrdiff_t m_DstPitch = 0;  // in pixels
  ptrdiff_t m_SrcPitch = 0;
  RECT m_Clip{};
  bool m_Copy = false;
  BlitRowFn m_Row = nullptr;
  BlitParams m_Params{};
  bool m_Pending = false;
  Piece m_Piece{};
};

}  // namespace zvn
