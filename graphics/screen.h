// The screen object: the back buffer the layers compose into, shown in the
// application window whole or by the rectangle that changed, repainted when
// the window is exposed, and in full screen kept off the menu strip while
// the pointer holds the strip open. As a plane it forwards every drawing
// operation to the back buffer.
#pragma once

#include <memory>
#include <string>

#include "graphics/dib_plane.h"
#include "graphics/direct_draw.h"
#include "graphics/plane.h"
#include "platform/os/present_source.h"
#include "platform/os/window_hook.h"

class CDIBDraw : public CWindowHookBase, public CPlaneBase, public ZPresentSource, public CDirectDraw {
 public:
  // The display of the calling thread's application window.
  CDIBDraw();
  // Null: no display (no mode can be set, nothing is shown).
  explicit CDIBDraw(std::unique_ptr<ZDisplayBackend> backend);
  ~CDIBDraw() override;

  // --- window ---
  // Shows rect of the back buffer (null: all of it); the flag is not used.
  void OnDraw(const RECT* rect, int flag);
  // Repaints the whole picture when the window is exposed; never consumes a
  // message.
  LRESULT OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) override;
  void BltToWindow(const RECT* rect);
  // True while, in full screen, the pointer is on the menu strip of the
  // active window that has a menu, and once more on the first call after it
  // left: the frame loop skips drawing then.
  bool IsMenuBarShown();
  // The same test without its memory: in full screen, the pointer on the
  // menu strip of the active window that has a menu.
  bool IsPointerOnMenuBar();
  // Null while no mode has been set.
  CDIBPlane* GetSecondary() const { return m_Secondary.get(); }
  // A movie drawing into the window holds the screen off it.
  void SetDrawingSuspended(bool suspended) { m_DrawingSuspended = suspended; }
  bool IsDrawingSuspended() const { return m_DrawingSuspended; }
  ZPixelView GetPresentPixels() override;

  // --- plane face: the back buffer's operations; -1 without one ---
  int GetPlaneType() const override { return 0; }
  int Blt(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
          RECT* clip) override;
  int BltFast(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
              RECT* clip) override;
  int BlendBlt(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
               const RECT* srcRect, const SIZE* dstSize, RECT* clip) override;
  int BlendBltFast(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                   const RECT* srcRect, const SIZE* dstSize, RECT* clip) override;
  int AlphaBlendBlt(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                    const RECT* srcRect, const SIZE* dstSize, RECT* clip) override;
  int AlphaBlt(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
               RECT* clip) override;
  int AlphaBlendBltSimple(const CDIBPlane* src, int x, int y, int rate) override;
  int Mosaic(int cellSize, const RECT* rect) override;
  int Negative(const RECT* rect) override;
  int AdjustHSL(int colorize, int hue, int saturation, int lightness, const RECT* rect) override;
  // 0 x 0 without a back buffer.
  int GetSize(int* width, int* height) const override;
  bool IsLoaded() const override;
  bool HasAlpha() const override { return false; }
  int Clear(const RECT* rect) override;
  int BltRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect,
              const SIZE* dstSize, RECT* clip) override;
  int BltNatural(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                 RECT* clip) override;
  int Load(const std::string& fileName, bool palette) override;
  int LoadDual(const std::string& fileName, const std::string& secondFileName, bool palette) override;
  int Release() override;
  int SetColorKey(int r, int g, int b) override;
  int SetColorKeyPos(int x, int y) override;
  int CreateSurface(int width, int height, int unused) override { return 1; }

 private:
  int m_MenuBarHeight = 0;
  bool m_MenuBarState = false;
  bool m_DrawingSuspended = false;
};
