// The implementation behind a CDIBPlane: the pixels and every operation on
// them. The plain and the "MMX" implementations share everything but the
// per-pixel rules of the blits, which come from their kernel sets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/blit_kernels.h"
#include "graphics/plane.h"
#include "graphics/plane_geometry.h"

// Pixel fill value that stands for the plane's default fill colour.
constexpr uint32_t kDefaultFillColor = 0xFFFFFFFFu;

// Sides are limited so that every size and offset fits comfortably in an int.
constexpr int kMaxPlaneSide = 16384;

class CDIBPlaneImpl {
 public:
  explicit CDIBPlaneImpl(zvn::BlitSemantics semantics);
  virtual ~CDIBPlaneImpl() = default;
  CDIBPlaneImpl(const CDIBPlaneImpl&) = delete;
  CDIBPlaneImpl& operator=(const CDIBPlaneImpl&) = delete;

  zvn::BlitSemantics GetSemantics() const { return m_Semantics; }

  // 0 ok; 1 for a side <= 0 or above kMaxPlaneSide, or no memory.
  int Create(int width, int height);
  int CreateUncleared(int width, int height);
  int CreateFilled(int width, int height, uint32_t colour);
  int Release();

  // Fills rect (null: whole plane, clipped to it) with the 32-bit value;
  // kDefaultFillColor is the default fill colour. 1 without pixels.
  int Clear(uint32_t colour, const RECT* rect);

  uint32_t* GetPixels() const { return m_Pixels; }
  uint32_t* GetRow(int y) const { return m_RowTable[y]; }
  const RECT& GetRect() const { return m_Rect; }
  int GetWidth() const { return m_Rect.right; }
  int GetHeight() const { return m_Rect.bottom; }
  int GetPitch() const { return m_Pitch; }
  uint32_t GetPixel(int x, int y) const;
  void ClipRect(RECT* out, const RECT* rect) const;

  uint32_t m_ColorKey = 0;
  uint32_t m_FillColor = 0;
  bool m_UseDIBSection = false;  // kept for callers; pixels are plain memory
  bool m_Loaded = false;
  bool m_HasAlpha = false;

  // Releases the plane, then fills it from the named image file; the codes
  // are LoadPlaneFile's.
  int Load(const std::string& fileName, bool palette);

  // One blit of the family: op is the per-pixel rule, mirror reads each
  // source row right to left. Always 0.
  int Blit(zvn::BlitOp op, bool mirror, const CDIBPlaneImpl& src, int x, int y, uint32_t dstMul,
           uint32_t srcMul, const RECT* srcRect, const SIZE* dstSize, RECT* clip);

  // Geometry and effects, as the functions of the same names in namespace
  // zvn describe them. A null source plane draws nothing and gives 0; for
  // the two operations that need a source of this plane's size it gives 1.
  int AlphaRampFrom(const CDIBPlane* ramp, int lo, int hi, int alphaLo, int alphaHi, const RECT* rect);
  int CopyWithAlphaRate(const CDIBPlane* src, int rate, const RECT* rect);
  int BltQuad(const CDIBPlane* src, const POINT srcPoints[4], const POINT dstPoints[4], const RECT* clip,
              int direction);
  int BltQuadFromRect(const CDIBPlane* src, const RECT* srcRect, const POINT dstQuad[4], const RECT* clip);
  int BltRectFromQuad(const CDIBPlane* src, const POINT srcQuad[4], const RECT* dstRect, const RECT* clip);
  int BltQuadFast(const CDIBPlane* src, const POINT srcPoints[4], const POINT dstPoints[4],
                  const RECT* clip, int direction);
  int BltQuadFastFromRect(const CDIBPlane* src, const RECT* srcRect, const POINT dstQuad[4],
                          const RECT* clip);
  int BltRectFastFromQuad(const CDIBPlane* src, const POINT srcQuad[4], const RECT* dstRect,
                          const RECT* clip);
  int BltRotateZoom(const CDIBPlane* src, const RECT* srcRect, int x, int y, int angle, int zoom,
                    int anchor, const RECT* clip);
  int BltRotateZoomFast(const CDIBPlane* src, const RECT* srcRect, int x, int y, int angle, int zoom,
                        int anchor, const RECT* clip);
  // The keyed form of the displacement draws nothing.
  int BltDisplaceKey(const CDIBPlane* src, const zvn::DisplacementMap& map, int x, int y,
                     const RECT* srcRect, RECT* clip);
  int BltDisplace(const CDIBPlane* src, const zvn::DisplacementMap& map, int x, int y,
                  const RECT* srcRect, RECT* clip);
  int AddColor(uint32_t colour, const RECT* rect);
  int SubColor(uint32_t colour, const RECT* rect);
  int Blur(const RECT* rect);
  int Mosaic(int cellSize, const RECT* rect);
  int Negative(const RECT* rect);
  int AdjustHSL(int colorize, int hue, int saturation, int lightness, const RECT* rect);
  int FadeColor(int rate, const RECT* rect);
  int FadeAlpha(int rate, const RECT* rect);
  int InvertAlpha(const RECT* rect);
  int SetAlpha(int alpha, const RECT* rect);
  int AlphaFromColorKey(const RECT* rect);

 private:
  int Allocate(int width, int height);
  // Sorts the n columns of m_Columns into groups of eight for the vector
  // gathers: how each group reads a source row srcWidth pixels wide.
  zvn::BlitColumns GroupColumns(int n, int srcWidth);

  zvn::BlitSemantics m_Semantics;
  std::unique_ptr<uint8_t[]> m_Memory;
  uint32_t* m_Pixels = nullptr;
  RECT m_Rect{0, 0, 0, 0};
  std::vector<uint32_t*> m_RowTable;
  int m_Pitch = 0;
  // Source column of each destination column of a stretched or mirrored
  // row, made once per blit; sized with the plane so blits never allocate.
  std::vector<int32_t> m_Columns;
  // The same columns in groups of eight for the vector gathers.
  std::vector<int32_t> m_GroupBase;
  std::vector<int32_t> m_GroupRelative;
  std::vector<uint8_t> m_GroupMode;
};

// Plain 32-bit integer rules (processors without MMX).
class CDIBPlaneImplC : public CDIBPlaneImpl {
 public:
  CDIBPlaneImplC() : CDIBPlaneImpl(zvn::BlitSemantics::Plain) {}
};

// The rules of the MMX form: saturated alpha in add and subtract, and the
// complementary destination weight in AlphaBlt.
class CDIBPlaneImplMMX : public CDIBPlaneImpl {
 public:
  CDIBPlaneImplMMX() : CDIBPlaneImpl(zvn::BlitSemantics::Mmx) {}
};
