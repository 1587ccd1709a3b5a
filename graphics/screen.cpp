/*
 * Drawing calls are passed on to the back buffer m_Secondary, and a separate step shows that
 * buffer in the window through m_Backend. A paint message runs OnMessage, OnDraw and BltToWindow
 * in turn; the last cuts the rectangle to the picture, leaves out the rows under the open menu
 * strip and hands the view from GetPresentPixels to the backend. The forwarding calls present
 * nothing themselves, so their result needs a later OnDraw or BltToWindow. Both pointers may be
 * null, and the methods test for that before use.
 */
#include "graphics/screen.h"

#include <algorithm>

#include "graphics/direct_draw_sdl.h"
#include "platform/os/application.h"
#include "platform/os/clock.h"

CDIBDraw::CDIBDraw() : CDIBDraw(CreateSdlDisplayBackend()) {}

CDIBDraw::CDIBDraw(std::unique_ptr<ZDisplayBackend> backend) : CDirectDraw(std::move(backend)) {
  // The strip height is read once, here, and used for the object's whole life; without a backend
  // it stays 0.
  if (m_Backend) m_MenuBarHeight = m_Backend->GetMenuHeight();
  CAppManager::AddScreen(this);
  AddMessageHook(this);
  BeginTimerPeriod();
}

CDIBDraw::~CDIBDraw() {
  // These calls pair with the ones in the constructor. The screen list and the message hooks were
  // given this object's address, so both must drop it before the object is gone.
  EndTimerPeriod();
  CAppManager::RemoveScreen(this);
  RemoveMessageHook(this);
}

void CDIBDraw::OnDraw(const RECT* rect, int flag) {
  // Suspension is tested here and not in BltToWindow, so a direct call of BltToWindow still
  // presents while drawing is suspended.
  if (m_DrawingSuspended || !m_Secondary || !m_Secondary->GetPixels()) return;
  BltToWindow(rect);
}

LRESULT CDIBDraw::OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) OnDraw(nullptr, 0);
  return 0;
}

void CDIBDraw::BltToWindow(const RECT* rect) {
  if (!m_Backend || !m_Secondary || m_Backend->IsMinimized()) return;
  RECT whole = m_Secondary->GetRect();
  // In full screen the open menu strip lies over the top of the picture:
  // those rows are left to it. The frame after it closes is presented whole.
  int top = 0;
  if (IsPointerOnMenuBar()) {
    int gx = 0, gy = 0;
    // Window row m_MenuBarHeight - 1 is the last one under the strip, and the picture row after
    // the one it maps to is the first to show: gy = 9 gives top = 10. A negative gy, with the
    // strip wholly above the picture, is clamped to 0.
    m_Backend->GetViewMapping().WindowToGame(0, m_MenuBarHeight - 1, gx, gy);
    top = std::clamp(gy + 1, 0, whole.bottom);
  }
  RECT area = rect ? *rect : whole;
  area.top = std::max(area.top, top);
  // A dirty box may reach past the picture; only the picture is shown.
  area.left = std::max(area.left, 0);
  area.right = std::min(area.right, whole.right);
  area.bottom = std::min(area.bottom, whole.bottom);
  // A box with nothing left, such as one wholly under the strip, becomes an all-zero rectangle
  // instead of an inverted one; Present is still called with it.
  if (area.left >= area.right || area.top >= area.bottom) area = RECT{0, 0, 0, 0};
  m_Backend->Present(GetPresentPixels(), area);
}

bool CDIBDraw::IsMenuBarShown() {
  if (!m_Backend || !m_Secondary || !m_Secondary->GetPixels() || m_Backend->IsMinimized()) return false;
  // Successive pointer tests of no, yes, yes, no, no return false, true, true, true, false. The
  // call updates m_MenuBarState, so a second call in the same frame would use up the extra true;
  // an early return above leaves the state as it was.
  bool state = IsPointerOnMenuBar();
  bool shown = state != m_MenuBarState || state;
  m_MenuBarState = state;
  return shown;
}

bool CDIBDraw::IsPointerOnMenuBar() {
  return m_Backend && m_FullScreen && m_Backend->IsActive() && m_Backend->GetCursorY() < m_MenuBarHeight &&
         m_Backend->HasMenu();
}

ZPixelView CDIBDraw::GetPresentPixels() {
  // BltToWindow tests only for the buffer object, not for its pixels, so this empty view is what
  // Present receives when the buffer has none.
  if (!m_Secondary || !m_Secondary->GetPixels()) return {};
  RECT r = m_Secondary->GetRect();
  return ZPixelView{m_Secondary->GetPixels(), r.right, r.bottom, r.right};
}

int CDIBDraw::Blt(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, RECT* clip) {
  return m_Secondary ? m_Secondary->Blt(src, x, y, srcRect, dstSize, clip) : -1;
}

int CDIBDraw::BltFast(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                      RECT* clip) {
  return m_Secondary ? m_Secondary->BltFast(src, x, y, srcRect, dstSize, clip) : -1;
}

int CDIBDraw::BlendBlt(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul, const RECT* srcRect,
                       const SIZE* dstSize, RECT* clip) {
  return m_Secondary ? m_Secondary->BlendBlt(src, x, y, dstMul, srcMul, srcRect, dstSize, clip) : -1;
}

int CDIBDraw::BlendBltFast(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                           const RECT* srcRect, const SIZE* dstSize, RECT* clip) {
  return m_Secondary ? m_Secondary->BlendBltFast(src, x, y, dstMul, srcMul, srcRect, dstSize, clip) : -1;
}

int CDIBDraw::AlphaBlendBlt(const CDIBPlane* src, int x, int y, uint32_t dstMul, uint32_t srcMul,
                            const RECT* srcRect, const SIZE* dstSize, RECT* clip) {
  return m_Secondary ? m_Secondary->AlphaBlendBlt(src, x, y, dstMul, srcMul, srcRect, dstSize, clip) : -1;
}

int CDIBDraw::AlphaBlt(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                       RECT* clip) {
  return m_Secondary ? m_Secondary->AlphaBlt(src, x, y, srcRect, dstSize, clip) : -1;
}

int CDIBDraw::AlphaBlendBltSimple(const CDIBPlane* src, int x, int y, int rate) {
  return m_Secondary ? m_Secondary->AlphaBlendBltSimple(src, x, y, rate) : -1;
}

int CDIBDraw::Mosaic(int cellSize, const RECT* rect) {
  return m_Secondary ? m_Secondary->Mosaic(cellSize, rect) : -1;
}

int CDIBDraw::Negative(const RECT* rect) { return m_Secondary ? m_Secondary->Negative(rect) : -1; }

int CDIBDraw::AdjustHSL(int colorize, int hue, int saturation, int lightness, const RECT* rect) {
  return m_Secondary ? m_Secondary->AdjustHSL(colorize, hue, saturation, lightness, rect) : -1;
}

int CDIBDraw::GetSize(int* width, int* height) const {
  if (m_Secondary) return m_Secondary->GetSize(width, height);
  // Either pointer may be null here; the zeros give a caller that ignores the -1 an empty size
  // instead of unset values.
  if (width) *width = 0;
  if (height) *height = 0;
  return -1;
}

bool CDIBDraw::IsLoaded() const { return m_Secondary && m_Secondary->IsLoaded(); }

int CDIBDraw::Clear(const RECT* rect) { return m_Secondary ? m_Secondary->Clear(rect) : -1; }

int CDIBDraw::BltRate(const CDIBPlane* src, int x, int y, int rate, const RECT* srcRect, const SIZE* dstSize,
                      RECT* clip) {
  return m_Secondary ? m_Secondary->BltRate(src, x, y, rate, srcRect, dstSize, clip) : -1;
}

int CDIBDraw::BltNatural(const CDIBPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                         RECT* clip) {
  return m_Secondary ? m_Secondary->BltNatural(src, x, y, srcRect, dstSize, clip) : -1;
}

int CDIBDraw::Load(const std::string& fileName, bool palette) {
  return m_Secondary ? m_Secondary->Load(fileName, palette) : -1;
}

int CDIBDraw::LoadDual(const std::string& fileName, const std::string& secondFileName, bool palette) {
  return m_Secondary ? m_Secondary->LoadDual(fileName, secondFileName, palette) : -1;
}

// Calls the plane's own Release; m_Secondary keeps its object, so later calls are still forwarded
// and do not fall back to -1.
int CDIBDraw::Release() { return m_Secondary ? m_Secondary->Release() : -1; }

int CDIBDraw::SetColorKey(int r, int g, int b) { return m_Secondary ? m_Secondary->SetColorKey(r, g, b) : -1; }

int CDIBDraw::SetColorKeyPos(int x, int y) { return m_Secondary ? m_Secondary->SetColorKeyPos(x, y) : -1; }
