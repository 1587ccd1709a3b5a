// The drawing-surface interface every picture of the engine goes through.
// Colours are 0x00RRGGBB, pixels 0xAARRGGBB (bytes B, G, R, A in memory),
// rows top-down. Rectangles exclude their right and bottom edges.
#pragma once

#include <cstdint>
#include <string>

struct RECT {
  int left;
  int top;
  int right;
  int bottom;
};

struct SIZE {
  int cx;
  int cy;
};

struct POINT {
  int x;
  int y;
};

class CDIBPlane;

// Blits read the source plane's pixels directly, so every source is a
// CDIBPlane. x, y place the source rectangle's top-left corner; a null
// srcRect is the whole source, a null dstSize means no scaling, a null clip
// the whole destination. A clip passed in is intersected with the
// destination in place. Results are 0 unless stated.
class CPlaneBase {
 public:
  virtual ~CPlaneBase() = default;

  virtual int GetPlaneType() const { return 0; }

  virtual int Blt(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                  RECT* clip) = 0;
  virtual int BltFast(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                      RECT* clip) = 0;
  virtual int BlendBltRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect,
                           const SIZE* dstSize, RECT* clip);
  virtual int BlendBlt(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                       const RECT* srcRect, const SIZE* dstSize, RECT* clip) = 0;
  virtual int BlendBltFastRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect,
                               const SIZE* dstSize, RECT* clip);
  virtual int BlendBltFast(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                           const RECT* srcRect, const SIZE* dstSize, RECT* clip) = 0;
  virtual int AlphaBlendBltRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect,
                                const SIZE* dstSize, RECT* clip);
  virtual int AlphaBlendBlt(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                            const RECT* srcRect, const SIZE* dstSize, RECT* clip) {
    return 0;
  }
  virtual int AlphaBlt(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                       const SIZE* dstSize, RECT* clip) {
    return 0;
  }
  virtual int AlphaBlendBltSimple(const CDIBPlane* src, int x, int y, int rate) = 0;
  // In-place effects on rect (null: the whole plane).
  virtual int Mosaic(int cellSize, const RECT* rect) = 0;
  virtual int Negative(const RECT* rect) = 0;
  virtual int AdjustHSL(int colorize, int hue, int saturation, int lightness, const RECT* rect) = 0;

  virtual int GetSize(int* width, int* height) const = 0;
  virtual bool IsLoaded() const = 0;
  virtual bool HasAlpha() const { return false; }
  virtual int Clear(const RECT* rect) = 0;

  // Here 255 and above is opaque; CDIBPlane's own form takes 0..256.
  virtual int BltRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect,
                      const SIZE* dstSize, RECT* clip);
  virtual int BltNatural(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                         const SIZE* dstSize, RECT* clip);
  // anchor: 0 centre, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right.
  // -1 for a null source, -2 for an unknown anchor, else BltRate's result.
  virtual int BltAnchored(const CDIBPlane* src, int x, int y, int anchor, int rate);

  // Fills the plane from an image file; 0 on success.
  virtual int Load(const std::string& fileName, bool palette) = 0;
  // A picture made of two files; 0 on success.
  virtual int LoadDual(const std::string& fileName, const std::string& secondFileName, bool palette) = 0;

  virtual int Release() = 0;
  virtual int SetColorKey(int r, int g, int b) = 0;
  virtual int SetColorKeyPos(int x, int y) = 0;
  virtual int CreateSurface(int width, int height, int unused) { return 1; }
  // 255 inside the plane, 0 outside.
  virtual int GetAlpha(int x, int y) const;
};

// Both multipliers from a blend rate: the low byte r gives (255 - r) for the
// destination and r for the source in each colour byte.
inline uint32_t RateDstMul(int rate) { return (255u - (static_cast<uint32_t>(rate) & 0xFF)) * 0x010101u; }
inline uint32_t RateSrcMul(int rate) { return (static_cast<uint32_t>(rate) & 0xFF) * 0x010101u; }
