#include "graphics/direct_draw_sdl.h"

#include <SDL.h>

#include "platform/error_logger.h"
#include "platform/os/application.h"
#include "platform/os/imgui_layer.h"
#include "platform/sj.h"

ZSdlDisplayBackend::ZSdlDisplayBackend(CWindow& window) : m_Window(window), m_MenuHeight(GetMenuStripHeight()) {}

ZDisplayResult ZSdlDisplayBackend::LeaveFullScreen() {
  // SDL gives the desktop its mode back as the window leaves full screen,
  // which it does when the next mode is applied.
  return m_Window.GetHandle() ? ZDisplayResult::kOk : ZDisplayResult::kNoWindow;
}

ZDisplayResult ZSdlDisplayBackend::SetMode(int width, int height, bool fullScreen, int bitDepth) {
  if (!m_Window.GetHandle()) return ZDisplayResult::kNoWindow;
  if (!fullScreen) return ZDisplayResult::kOk;
  // The picture is 32-bit whatever the display shows; these are the depths
  // a display mode may have. The desktop fallback takes any size.
  bool depthOk = bitDepth == 16 || bitDepth == 24 || bitDepth == 32;
  return depthOk && width > 0 && height > 0 ? ZDisplayResult::kOk : ZDisplayResult::kRefused;
}

int ZSdlDisplayBackend::GetDesktopDepth() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 0;
  return static_cast<int>(SDL_BITSPERPIXEL(mode.format));
}

void ZSdlDisplayBackend::Present(const ZPixelView& picture, const RECT& rect) {
  if (rect.left >= rect.right || rect.top >= rect.bottom) {
    m_Window.PresentAgain();
    return;
  }
  m_Window.Present(picture, ZRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
}

bool ZSdlDisplayBackend::IsActive() {
  ZNativeWindow* native = m_Window.GetHandle();
  return native && native->HasKeyboardFocus();
}

int ZSdlDisplayBackend::GetCursorY() {
  ZNativeWindow* native = m_Window.GetHandle();
  if (!native) return 0;
  int x = 0, y = 0;
  native->GetCursor(x, y);
  return y;
}

std::unique_ptr<ZDisplayBackend> CreateSdlDisplayBackend() {
  CApplication* app = CAppManager::GetApp();
  if (!app) {
    ErrorLogger().Out("%s", "CDirectDrawBase::InitializeでCoCreateInstanceに失敗"_sj);
    return nullptr;
  }
  return std::make_unique<ZSdlDisplayBackend>(app->GetWindow());
}
