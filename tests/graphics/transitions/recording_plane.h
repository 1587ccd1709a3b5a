// A destination that records every piece a transition routine draws: the
// operation, the position, the source rectangle, the stretch and the clip.
#pragma once

#include <optional>
#include <vector>

#include "graphics/dib_plane.h"
#include "graphics/plane.h"
#include "graphics/transitions/screen_trans.h"

namespace zvn::testing {

struct RecordedPiece {
  char op;  // 'F' BltFast, 'B' Blt, 'A' AlphaBlendBlt, 'N' BltNatural
  int x;
  int y;
  std::optional<RECT> src;
  std::optional<SIZE> stretch;
  std::optional<RECT> clip;
  uint32_t srcMul = 0;

  int Width() const { return src ? src->right - src->left : -1; }
  int Height() const { return src ? src->bottom - src->top : -1; }
};

class RecordingPlane : public CPlaneBase {
 public:
  RecordingPlane(int w, int h) : m_W(w), m_H(h) {}

  int Blt(const CDIBPlane* s, int x, int y, const RECT* r, const SIZE* z, RECT* c) override {
    return Record('B', x, y, r, z, c);
  }
  int BltFast(const CDIBPlane* s, int x, int y, const RECT* r, const SIZE* z, RECT* c) override {
    return Record('F', x, y, r, z, c);
  }
  int BltNatural(const CDIBPlane* s, int x, int y, const RECT* r, const SIZE* z, RECT* c) override {
    return Record('N', x, y, r, z, c);
  }
  int AlphaBlendBlt(const CDIBPlane* s, int x, int y, uint32_t dm, uint32_t sm, const RECT* r, const SIZE* z,
                    RECT* c) override {
    Record('A', x, y, r, z, c);
    pieces.back().srcMul = sm;
    return 0;
  }
  int BlendBlt(const CDIBPlane*, int, int, uint32_t, uint32_t, const RECT*, const SIZE*, RECT*) override { return 0; }
  int BlendBltFast(const CDIBPlane*, int, int, uint32_t, uint32_t, const RECT*, const SIZE*, RECT*) override {
    return 0;
  }
  int AlphaBlendBltSimple(const CDIBPlane*, int, int, int) override { return 0; }
  int Mosaic(int, const RECT*) override { return 0; }
  int Negative(const RECT*) override { return 0; }
  int AdjustHSL(int, int, int, int, const RECT*) override { return 0; }
  int GetSize(int* w, int* h) const override {
    *w = m_W;
    *h = m_H;
    return 0;
  }
  bool IsLoaded() const override { return true; }
  int Clear(const RECT*) override { return 0; }
  int Load(const std::string&, bool) override { return 1; }
  int LoadDual(const std::string&, const std::string&, bool) override { return 1; }
  int Release() override { return 0; }
  int SetColorKey(int, int, int) override { return 0; }
  int SetColorKeyPos(int, int) override { return 0; }

  // The pieces whose source rectangle starts on row t.
  std::vector<RecordedPiece> OnRow(int t) const {
    std::vector<RecordedPiece> out;
    for (const RecordedPiece& p : pieces)
      if (p.src && p.src->top == t) out.push_back(p);
    return out;
  }

  std::vector<RecordedPiece> pieces;

 private:
  int Record(char op, int x, int y, const RECT* r, const SIZE* z, RECT* c) {
    RecordedPiece p{op, x, y, {}, {}, {}};
    if (r) p.src = *r;
    if (z) p.stretch = *z;
    if (c) p.clip = *c;
    pieces.push_back(p);
    return 0;
  }
  int m_W;
  int m_H;
};

// The generator of the routines, modelled on its own: state := state *
// 214013 + 2531011, each draw (state >> 16) & 0x7FFF.
class ModelRandom {
 public:
  explicit ModelRandom(uint32_t seed) : m_State(seed) {}
  int Next() {
    m_State = m_State * 214013u + 2531011u;
    return static_cast<int>((m_State >> 16) & 0x7FFF);
  }

 private:
  uint32_t m_State;
};

// The pieces of one call of a mode's routine on a w x h source: blit mode
// 0, the generator seeded first, a destination dw wide (0: the source's
// width), the source placed at (x, y).
inline std::vector<RecordedPiece> RecordPieces(int mode, int w, int h, int phase, uint32_t seed = 1, int dw = 0,
                                               int x = 0, int y = 0) {
  CDIBPlane src;
  src.Create(w, h);
  RecordingPlane dst(dw > 0 ? dw : w, h);
  TransitionSeed(seed);
  GetTransitionProc(mode)(&dst, &src, x, y, phase, 0, 255, nullptr);
  return dst.pieces;
}

}  // namespace zvn::testing
