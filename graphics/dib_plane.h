// The 32-bit software plane: every image, cell, work surface and the back
// buffer. A thin front over its implementation, chosen at construction by
// the processor level.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/dib_plane_impl.h"
#include "graphics/plane.h"

// Wraps one implementation object that holds the pixels, size, colour key and flags, and passes
// nearly every call on to it. The methods are called on the destination, and source planes come in
// as pointers. The CPlaneBase overrides and the alpha and colour effects are virtual; the wider
// blit family, creation and pixel access are plain methods, reachable only through this type.
// Pixels have to exist before they are used, so a plane is normally loaded or created first. The
// alpha flag and colour key then steer how it is drawn as a source.
class CDIBPlane : public CPlaneBase {
 public:
  CDIBPlane();
  ~CDIBPlane() override = default;
  CDIBPlane(const CDIBPlane&) = delete;
  CDIBPlane& operator=(const CDIBPlane&) = delete;

  // Gives direct access to the implementation; Blit uses the const form to unwrap its source. The
  // reference is valid as long as the plane lives.
  CDIBPlaneImpl& Impl() { return *m_Impl; }
  const CDIBPlaneImpl& Impl() const { return *m_Impl; }

  // --- CPlaneBase ---
  int GetPlaneType() const override { return 2; }
  // Copies whole 32-bit pixels, top byte included, except those equal to the key. dstSize
  // stretches the source rectangle when its size differs. clip is not const because the blit
  // set-up cuts it to the destination in place.
  int Blt(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
          RECT* clip) override;
  int BltFast(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
              RECT* clip) override;
  // Each channel is d * dstMul / 256 + s * srcMul / 256, both rounded down and the sum capped at
  // 255. The multipliers are 0x00RRGGBB, and the result's top byte is 0.
  int BlendBlt(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
               const RECT* srcRect, const SIZE* dstSize, RECT* clip) override;
  int BlendBltFast(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                   const RECT* srcRect, const SIZE* dstSize, RECT* clip) override;
  // The source's alpha scales the multipliers, and alpha 255 uses them as they are. Alpha 0 gives
  // the destination weight 255, so a channel of 200 becomes 200 * 255 / 256 = 199.
  int AlphaBlendBlt(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                    const RECT* srcRect, const SIZE* dstSize, RECT* clip) override;
  // Alpha 255 gives the source colour and alpha 0 the destination colour, both exact. In between
  // the levels differ: at alpha 128 the destination weighs 127 under the plain rules and 128 under
  // the MMX ones. The result's top byte is 0.
  int AlphaBlt(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
               RECT* clip) override;
  // The rate is clamped to 0..255.
  int AlphaBlendBltSimple(const CDIBPlane* src, int x, int y, int rate) override;
  int Mosaic(int cellSize, const RECT* rect) override { return m_Impl->Mosaic(cellSize, rect); }
  int Negative(const RECT* rect) override { return m_Impl->Negative(rect); }
  int AdjustHSL(int colorize, int hue, int saturation, int lightness, const RECT* rect) override {
    return m_Impl->AdjustHSL(colorize, hue, saturation, lightness, rect);
  }
  // Either pointer may be null when only one side is wanted.
  int GetSize(int* width, int* height) const override;
  bool IsLoaded() const override { return m_Impl->m_Loaded; }
  // When this plane is the source, the flag makes BltNatural and BltRate blend by alpha instead of
  // testing the colour key.
  bool HasAlpha() const override { return m_Impl->m_HasAlpha; }
  // Fills with the default fill colour.
  int Clear(const RECT* rect) override { return m_Impl->Clear(kDefaultFillColor, rect); }
  // 0 draws nothing, 256 is BltNatural, 1..255 blend by the rate.
  int BltRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect,
              const SIZE* dstSize, RECT* clip) override;
  // Takes AlphaBlt for a source with alpha and the keyed Blt for one without.
  int BltNatural(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                 RECT* clip) override;
  int Load(const std::string& fileName, bool palette) override { return m_Impl->Load(fileName, palette); }
  // Pictures made of two files are not supported: 1, and nothing is loaded.
  int LoadDual(const std::string& fileName, const std::string& secondFileName, bool palette) override {
    return 1;
  }
  int Release() override { return m_Impl->Release(); }
  int SetColorKey(int r, int g, int b) override;
  int SetColorKeyPos(int x, int y) override;
  // The third argument is ignored.
  int CreateSurface(int width, int height, int unused) override { return Create(width, height); }
  // Gives 0 outside the plane. Without an alpha channel the answer is 0 for the key colour and 255
  // for the rest.
  int GetAlpha(int x, int y) const override;

  // --- alpha and colour effects of the implementation ---
  virtual int AlphaRampFrom(const CDIBPlane* ramp, int lo, int hi, int alphaLo, int alphaHi,
                            const RECT* rect) {
    return m_Impl->AlphaRampFrom(ramp, lo, hi, alphaLo, alphaHi, rect);
  }
  virtual int FadeAlpha(int rate, const RECT* rect) { return m_Impl->FadeAlpha(rate, rect); }
  virtual int CopyWithAlphaRate(const CDIBPlane* src, int rate, const RECT* rect) {
    return m_Impl->CopyWithAlphaRate(src, rate, rect);
  }
  virtual int FadeColor(int rate, const RECT* rect) { return m_Impl->FadeColor(rate, rect); }
  virtual int InvertAlpha(const RECT* rect) { return m_Impl->InvertAlpha(rect); }
  virtual int SetAlpha(int alpha, const RECT* rect) { return m_Impl->SetAlpha(alpha, rect); }
  virtual int AlphaFromColorKey(const RECT* rect) { return m_Impl->AlphaFromColorKey(rect); }

  // --- the rest of the blit family ---
  int BlendHalf(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                RECT* clip);
  // Averages each colour channel, rounded down: 255 over 0 gives 127. No pixel is skipped for its
  // colour.
  int BlendHalfFast(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                    RECT* clip);
  // Colour channels add up and stop at 255. The top byte depends on the processor level: 200 + 100
  // gives 44 under the plain rules, which wrap, and 255 under the MMX ones.
  int AddBlt(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
             RECT* clip);
  int AddBltFast(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                 RECT* clip);
  // Subtracts the source from the destination, with colours stopping at 0. In the top byte, 10 -
  // 20 gives 246 under the plain rules and 0 under the MMX ones.
  int SubBlt(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
             RECT* clip);
  int SubBltFast(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                 RECT* clip);
  // Compares only the low 24 bits with the key and writes a zero top byte. With key 0x102030 a
  // source pixel 0xFF102030 is skipped here, whereas Blt would copy it.
  int BltRGB(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
             RECT* clip);
  int BltRGBFast(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                 RECT* clip);
  // Takes the colour from the source and the top byte from the destination: 0x80112233 over
  // 0xFF000000 gives 0xFF112233. The key test still covers all 32 source bits.
  int BltKeepAlpha(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                   RECT* clip);
  int BltKeepAlphaFast(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                       const SIZE* dstSize, RECT* clip);

  // The mirrored forms flip left and right only. The picture still occupies the rectangle that
  // starts at x, y, and a clip on the left removes pixels from the source's right end.
  int BltMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                RECT* clip);
  int BltFastMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                    RECT* clip);
  int BlendHalfMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                      const SIZE* dstSize, RECT* clip);
  int BlendHalfFastMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                          const SIZE* dstSize, RECT* clip);
  int BlendBltMirror(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                     const RECT* srcRect, const SIZE* dstSize, RECT* clip);
  int BlendBltFastMirror(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                         const RECT* srcRect, const SIZE* dstSize, RECT* clip);
  int AddBltMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                   RECT* clip);
  int AddBltFastMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                       const SIZE* dstSize, RECT* clip);
  int SubBltMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                   RECT* clip);
  int SubBltFastMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                       const SIZE* dstSize, RECT* clip);
  int BltRGBMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                   RECT* clip);
  int BltRGBFastMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                       const SIZE* dstSize, RECT* clip);
  int AlphaBlendBltMirror(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                          const RECT* srcRect, const SIZE* dstSize, RECT* clip);
  int AlphaBltMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                     const SIZE* dstSize, RECT* clip);
  int BltKeepAlphaMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                         const SIZE* dstSize, RECT* clip);
  int BltKeepAlphaFastMirror(const CDIBPlane* src, int x, int y, const RECT* srcRect,
                             const SIZE* dstSize, RECT* clip);

  // --- pixels ---
  uint32_t* GetPixels() const { return m_Impl->GetPixels(); }
  // A copy, so it does not follow a later change of size.
  RECT GetRect() const { return m_Impl->GetRect(); }
  uint32_t GetPixel(int x, int y) const { return m_Impl->GetPixel(x, y); }
  void ClipRect(RECT* out, const RECT* rect) const { m_Impl->ClipRect(out, rect); }
  // Pixels are plain memory here: the flag is kept and has no effect.
  void SetUseDIBSection(bool use) { m_Impl->m_UseDIBSection = use; }

  int Create(int width, int height) { return m_Impl->Create(width, height); }
  int CreateUncleared(int width, int height) { return m_Impl->CreateUncleared(width, height); }
  int CreateFilled(int width, int height, uint32_t colour) {
    return m_Impl->CreateFilled(width, height, colour);
  }
  // Nothing when already width x height, else Create.
  int Resize(int width, int height);
  // colour kDefaultFillColor (-1) is the default fill colour.
  int Clear(uint32_t colour, const RECT* rect) { return m_Impl->Clear(colour, rect); }

  // Takes a packed 0x00RRGGBB colour, unlike SetColorKey with its three components. The top byte
  // is dropped, because keyed blits compare against a key whose top byte is zero.
  int SetColorKeyRGB(uint32_t colour) {
    m_Impl->m_ColorKey = colour & 0xFFFFFF;
    return 0;
  }
  uint32_t GetColorKey() const { return m_Impl->m_ColorKey; }
  // Writing through the reference changes how the plane is read and drawn as a source, but no
  // pixels. Set it when the top bytes really hold alpha.
  bool& GetHasAlphaRef() { return m_Impl->m_HasAlpha; }

  // Writes rect (null: whole plane) as a 24-bit BMP file; 0 without pixels,
  // else the writer's result.
  int SaveBitmap(const std::string& fileName, const RECT* rect);

 private:
  // The common end of the named blits, and the one place where a null source is caught before it
  // is unwrapped.
  int Blit(zvn::BlitOp op, bool mirror, const CDIBPlane* src, int x, int y, uint32_t dstMul,
           uint32_t srcMul, const RECT* srcRect, const SIZE* dstSize, RECT* clip);

  // Set in the constructor and kept for the plane's lifetime, so the methods use it without a null
  // test.
  std::unique_ptr<CDIBPlaneImpl> m_Impl;
};
