/*
 * A plane is the destination of its own blits. The named blit methods are generated from two
 * macros and end in the private Blit, differing in the operation, the mirror flag and whether they
 * pass multipliers. BltRate and BltNatural choose among them by the rate and by the source's alpha
 * flag. The other methods read or change the size, colour key and pixels, which the implementation
 * object holds.
 */
#include "graphics/dib_plane.h"

#include <algorithm>

#include "graphics/bitmap_writer.h"
#include "platform/cpu.h"
#include "platform/file_writer.h"

using zvn::BlitOp;

namespace {

// Levels 1 and 2 (no MMX) take the plain rules, 3 and 4 the MMX ones.
std::unique_ptr<CDIBPlaneImpl> MakeImpl() {
  if (GetCpuLevel() <= 2) return std::make_unique<CDIBPlaneImplC>();
  return std::make_unique<CDIBPlaneImplMMX>();
}

}  // namespace

CDIBPlane::CDIBPlane() : m_Impl(MakeImpl()) {}

int CDIBPlane::Blit(BlitOp op, bool mirror, const CDIBPlane* src, int x, int y, uint32_t dstMul,
                    uint32_t srcMul, const RECT* srcRect, const SIZE* dstSize, RECT* clip) {
  // A null source draws nothing and counts as success, so callers may pass an image that was never
  // made.
  if (!src) return 0;
  return m_Impl->Blit(op, mirror, src->Impl(), x, y, dstMul, srcMul, srcRect, dstSize, clip);
}

// For operations without multipliers; the two zeros only fill Blit's parameters, as the pixel
// rules of these operations do not read them.
#define ZVN_PLANE_BLIT(Name, Op, Mirror)                                                         \
  int CDIBPlane::Name(const CDIBPlane* src, int x, int y, const RECT* srcRect,                  \
                      const SIZE* dstSize, RECT* clip) {                                          \
    return Blit(zvn::Op, Mirror, src, x, y, 0, 0, srcRect, dstSize, clip);                        \
  }
#define ZVN_PLANE_MUL_BLIT(Name, Op, Mirror)                                                     \
  int CDIBPlane::Name(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,      \
                      const RECT* srcRect, const SIZE* dstSize, RECT* clip) {                     \
    return Blit(zvn::Op, Mirror, src, x, y, dstMul, srcMul, srcRect, dstSize, clip);              \
  }

// A Mirror method shares its operation with the plain one and only sets the flag. The Fast
// operations skip the colour key test; the two alpha operations make no such test at all and so
// have no Fast form.
ZVN_PLANE_BLIT(Blt, kOpBlt, false)
ZVN_PLANE_BLIT(BltFast, kOpBltFast, false)
ZVN_PLANE_BLIT(BlendHalf, kOpBlendHalf, false)
ZVN_PLANE_BLIT(BlendHalfFast, kOpBlendHalfFast, false)
ZVN_PLANE_MUL_BLIT(BlendBlt, kOpBlendBlt, false)
ZVN_PLANE_MUL_BLIT(BlendBltFast, kOpBlendBltFast, false)
ZVN_PLANE_BLIT(AddBlt, kOpAddBlt, false)
ZVN_PLANE_BLIT(AddBltFast, kOpAddBltFast, false)
ZVN_PLANE_BLIT(SubBlt, kOpSubBlt, false)
ZVN_PLANE_BLIT(SubBltFast, kOpSubBltFast, false)
ZVN_PLANE_BLIT(BltRGB, kOpBltRGB, false)
ZVN_PLANE_BLIT(BltRGBFast, kOpBltRGBFast, false)
ZVN_PLANE_MUL_BLIT(AlphaBlendBlt, kOpAlphaBlendBlt, false)
ZVN_PLANE_BLIT(AlphaBlt, kOpAlphaBlt, false)
ZVN_PLANE_BLIT(BltKeepAlpha, kOpBltKeepAlpha, false)
ZVN_PLANE_BLIT(BltKeepAlphaFast, kOpBltKeepAlphaFast, false)
ZVN_PLANE_BLIT(BltMirror, kOpBlt, true)
ZVN_PLANE_BLIT(BltFastMirror, kOpBltFast, true)
ZVN_PLANE_BLIT(BlendHalfMirror, kOpBlendHalf, true)
ZVN_PLANE_BLIT(BlendHalfFastMirror, kOpBlendHalfFast, true)
ZVN_PLANE_MUL_BLIT(BlendBltMirror, kOpBlendBlt, true)
ZVN_PLANE_MUL_BLIT(BlendBltFastMirror, kOpBlendBltFast, true)
ZVN_PLANE_BLIT(AddBltMirror, kOpAddBlt, true)
ZVN_PLANE_BLIT(AddBltFastMirror, kOpAddBltFast, true)
ZVN_PLANE_BLIT(SubBltMirror, kOpSubBlt, true)
ZVN_PLANE_BLIT(SubBltFastMirror, kOpSubBltFast, true)
ZVN_PLANE_BLIT(BltRGBMirror, kOpBltRGB, true)
ZVN_PLANE_BLIT(BltRGBFastMirror, kOpBltRGBFast, true)
ZVN_PLANE_MUL_BLIT(AlphaBlendBltMirror, kOpAlphaBlendBlt, true)
ZVN_PLANE_BLIT(AlphaBltMirror, kOpAlphaBlt, true)
ZVN_PLANE_BLIT(BltKeepAlphaMirror, kOpBltKeepAlpha, true)
ZVN_PLANE_BLIT(BltKeepAlphaFastMirror, kOpBltKeepAlphaFast, true)

#undef ZVN_PLANE_BLIT
#undef ZVN_PLANE_MUL_BLIT

int CDIBPlane::AlphaBlendBltSimple(const CDIBPlane* src, int x, int y, int rate) {
  // The multiplication copies the rate into three channels, and the subtraction never borrows
  // between them. Rate 64 gives a source multiplier of 0x404040 and a destination multiplier of
  // 0xBFBFBF.
  const uint32_t m = static_cast<uint32_t>(std::clamp(rate, 0, 255)) * 0x010101u;
  return AlphaBlendBlt(src, x, y, 0xFFFFFF - m, m, nullptr, nullptr, nullptr);
}

int CDIBPlane::GetSize(int* width, int* height) const {
  if (width) *width = m_Impl->GetWidth();
  if (height) *height = m_Impl->GetHeight();
  return 0;
}

int CDIBPlane::BltRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect,
                       const SIZE* dstSize, RECT* clip) {
  if (!src || rate == 0) return 0;
  // 256 does not fit an 8-bit channel of the multiplier, so the full rate takes the unblended
  // path.
  if (rate == 256) return BltNatural(src, x, y, srcRect, dstSize, clip);
  // Rate 128 gives 0x808080 for the source and 0x7F7F7F for the destination. Without alpha, white
  // over white becomes 127 + 126 = 253, since both products are rounded down.
  const uint32_t m = static_cast<uint32_t>(rate) * 0x010101u;
  if (src->HasAlpha()) return AlphaBlendBlt(src, x, y, 0xFFFFFF - m, m, srcRect, dstSize, clip);
  return BlendBlt(src, x, y, 0xFFFFFF - m, m, srcRect, dstSize, clip);
}

int CDIBPlane::BltNatural(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                          const SIZE* dstSize, RECT* clip) {
  if (!src) return 0;
  if (src->HasAlpha()) return AlphaBlt(src, x, y, srcRect, dstSize, clip);
  return Blt(src, x, y, srcRect, dstSize, clip);
}

int CDIBPlane::SetColorKey(int r, int g, int b) {
  // The components should be 0..255, as a larger one spills into its neighbour; the mask keeps the
  // top byte of the key zero.
  m_Impl->m_ColorKey = ((static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
                        static_cast<uint32_t>(b)) & 0xFFFFFF;
  return 0;
}

int CDIBPlane::SetColorKeyPos(int x, int y) {
  const RECT& r = m_Impl->GetRect();
  // A position outside the plane returns 1 and leaves the old key in place.
  if (x < r.left || y < r.top || x >= r.right || y >= r.bottom) return 1;
  m_Impl->m_ColorKey = m_Impl->GetPixel(x, y) & 0xFFFFFF;
  return 0;
}

int CDIBPlane::GetAlpha(int x, int y) const {
  const RECT& r = m_Impl->GetRect();
  if (x < r.left || y < r.top || x >= r.right || y >= r.bottom) return 0;
  const uint32_t p = m_Impl->GetPixel(x, y);
  if (m_Impl->m_HasAlpha) return static_cast<int>(p >> 24);
  // Without an alpha channel the key decides. All 32 bits are compared and the key's top byte is
  // zero, so a pixel with a non-zero top byte counts as opaque.
  return p == m_Impl->m_ColorKey ? 0 : 255;
}

int CDIBPlane::Resize(int width, int height) {
  // A matching size keeps the present pixels, with no clearing. The pixel test comes first so that
  // a plane without memory is still created.
  if (GetPixels() && m_Impl->GetWidth() == width && m_Impl->GetHeight() == height) return 0;
  return Create(width, height);
}

int CDIBPlane::SaveBitmap(const std::string& fileName, const RECT* rect) {
  if (!GetPixels()) return 0;
  const RECT area = rect ? *rect : GetRect();
  // 64-bit differences, so that extreme rectangle edges cannot overflow before the size check.
  const int64_t w = int64_t{area.right} - area.left, h = int64_t{area.bottom} - area.top;
  // No capture section can be made for an empty or oversized area.
  if (w <= 0 || h <= 0 || w > kMaxPlaneSide || h > kMaxPlaneSide) return 1;
  // The encoder asks for pixels relative to the area, so its origin is added back. The whole file
  // is built in memory before anything is written.
  const std::vector<uint8_t> bytes = zvn::EncodeBitmap24(
      static_cast<int>(w), static_cast<int>(h),
      [&](int x, int y) { return m_Impl->GetPixel(area.left + x, area.top + y); });
  return zvn::WriteFileReplacing(fileName, bytes.data(), bytes.size());
}
