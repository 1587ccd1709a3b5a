// The implementation behind a CDIBPlane: the pixels and every operation on
// them. The plain and the "MMX" implementations share everything but the
// per-pixel rules of the blits, which come from their kernel sets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/blit_kernels.h"
#include "graphics/plane.h"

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

  // One blit of the family: op is the per-pixel rule, mirror reads each
  // source row right to left. Always 0.
  int Blit(zvn::BlitOp op, bool mirror, const CDIBPlaneImpl& src, int x, int y, uint32_t dstMul,
           uint32_t srcMul, const RECT* srcRect, const SIZE* dstSize, RECT* clip);

 private:
  int Allocate(int width, int height);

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
