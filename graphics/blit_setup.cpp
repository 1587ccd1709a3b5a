#include "graphics/blit_setup.h"

#include <algorithm>

namespace zvn {

namespace {

using i64 = int64_t;

void SetStepping(BlitStepping* s, i64 num, i64 den, i64 error) {
  s->step = static_cast<int>(num / den);
  s->remainder = num % den;
  s->denominator = den;
  s->error = error - 1;
}

}  // namespace

bool PrepareBlit(int srcW, int srcH, int dstW, int dstH, int x, int y, const RECT* srcRect,
                 const SIZE* dstSize, RECT* clip, bool mirror, BlitSetup* out) {
  // The clip is always intersected with the destination, drawn or not.
  RECT k = clip ? *clip : RECT{0, 0, dstW, dstH};
  k.left = std::max(k.left, 0);
  k.top = std::max(k.top, 0);
  k.right = std::min(k.right, dstW);
  k.bottom = std::min(k.bottom, dstH);
  if (clip) *clip = k;

  i64 sl = 0, st = 0, sr = srcW, sb = srcH;
  if (srcRect) {
    sl = srcRect->left;
    st = srcRect->top;
    sr = srcRect->right;
    sb = srcRect->bottom;
  }
  i64 sw = sr - sl, sh = sb - st;
  if (sw <= 0 || sh <= 0) return false;
  const bool scaled = dstSize && (dstSize->cx != sw || dstSize->cy != sh);
  i64 dw = scaled ? dstSize->cx : sw;
  i64 dh = scaled ? dstSize->cy : sh;
  if (dw <= 0 || dh <= 0) return false;
  i64 dx = x, dy = y;

  // A source rectangle reaching outside its plane is cut to it; the
  // destination loses the same share (scaled: the cut times the scale), on
  // the opposite side when mirrored.
  const i64 cutL = std::max<i64>(0, -sl), cutT = std::max<i64>(0, -st);
  const i64 cutR = std::max<i64>(0, sr - srcW), cutB = std::max<i64>(0, sb - srcH);
  if (cutL || cutT || cutR || cutB) {
    sl += cutL;
    st += cutT;
    sr -= cutR;
    sb -= cutB;
    if (sl >= sr || st >= sb) return false;
    const i64 ml = cutL * dw / sw, mr = cutR * dw / sw;
    const i64 mt = cutT * dh / sh, mb = cutB * dh / sh;
    dx += mirror ? mr : ml;
    dy += mt;
    dw -= ml + mr;
    dh -= mt + mb;
    sw = sr - sl;
    sh = sb - st;
    if (dw <= 0 || dh <= 0) return false;
  }

  i64 dl = dx, dt = dy;
  if (!scaled) {
    i64 dr = dx + sw, db = dy + sh;
    if (k.left > dl) {  // mirrored: the left clip cuts the source's right end
      if (mirror) sr -= k.left - dl; else sl += k.left - dl;
      dl = k.left;
    }
    if (k.top > dt) {
      st += k.top - dt;
      dt = k.top;
    }
    if (dr > k.right) {
      if (mirror) sl += dr - k.right; else sr -= dr - k.right;
      dr = k.right;
    }
    if (db > k.bottom) {
      sb -= db - k.bottom;
      db = k.bottom;
    }
    if (sl >= sr || st >= sb) return false;
    out->unscaled = true;
    out->src = RECT{int(sl), int(st), int(sr), int(sb)};
    out->dst = RECT{int(dl), int(dt), int(dr), int(db)};
    return true;
  }

  // Mirrored blits sample pixel centres: doubled numerators and
  // denominators, started half a step in.
  const i64 f = mirror ? 2 : 1;
  i64 ex = -dw, ey = -dh;
  if (k.left > dl) {
    ex += f * sw * (k.left - dl);
    if (ex > 0) {
      const i64 q = ex / (f * dw) + 1;
      if (mirror) sr -= q; else sl += q;
      ex -= f * dw * q;
    }
    dl = k.left;
  }
  if (k.top > dt) {
    ey += f * sh * (k.top - dt);
    if (ey > 0) {
      const i64 q = ey / (f * dh) + 1;
      st += q;
      ey -= f * dh * q;
    }
    dt = k.top;
  }
  const i64 dr = std::min<i64>(dx + dw, k.right);
  const i64 db = std::min<i64>(dy + dh, k.bottom);
  // A mirrored clip may leave the start one pixel past the far end (right
  // == left or top == bottom); the traversal holds the last pixel there.
  const i64 spare = mirror ? 1 : 0;
  if (sl >= sr + spare || st >= sb + spare || dl >= dr || dt >= db) return false;
  out->unscaled = false;
  out->src = RECT{int(sl), int(st), int(sr), int(sb)};
  out->dst = RECT{int(dl), int(dt), int(dr), int(db)};
  SetStepping(&out->h, f * sw, f * dw, ex);
  SetStepping(&out->v, f * sh, f * dh, ey);
  return true;
}

}  // namespace zvn
