/*
 * Puts the program's windows on the screen with SDL2 and turns SDL events into window messages for
 * their owners. Events run from PumpEvents through Route, which finds the window by its id, to
 * HandleEvent, where the ImGui layer may take them before Translate makes a message. Pictures go
 * the other way: Present or PresentRect uploads into a texture, and Draw lays that and the
 * overlays on a renderer made at first need. EnsureVideo ties window creation and event reading to
 * one thread.
 */
#include "platform/os/sdl_window_backend.h"

#include <algorithm>
#include <cstring>

#include "platform/error_logger.h"
#include "platform/os/key_codes.h"

namespace {

// The window an event belongs to; 0 for events of no window.
Uint32 EventWindowId(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    // Translate has no message for the text events, but they need a window here so that Route can
    // bring them to the ImGui layer.
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    default: return 0;
  }
}

// False means the event has no message here, and m is left untouched. Mouse positions are passed
// on as SDL gives them, relative to the window.
bool Translate(const SDL_Event& e, ZWindowMessage& m) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: m = {WM_CLOSE, 0, 0}; return true;
        case SDL_WINDOWEVENT_MINIMIZED: m = {WM_SIZE, SIZE_MINIMIZED, 0}; return true;
        case SDL_WINDOWEVENT_MAXIMIZED: m = {WM_SIZE, SIZE_MAXIMIZED, 0}; return true;
        case SDL_WINDOWEVENT_RESTORED: m = {WM_SIZE, SIZE_RESTORED, 0}; return true;
        case SDL_WINDOWEVENT_MOVED: m = {WM_MOVE, 0, MakePointParam(e.window.data1, e.window.data2)}; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m = {WM_ACTIVATEAPP, 1, 0}; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: m = {WM_ACTIVATEAPP, 0, 0}; return true;
        case SDL_WINDOWEVENT_EXPOSED: m = {WM_PAINT, 0, 0}; return true;
        default: return false;
      }
    case SDL_MOUSEMOTION: {
      // The held buttons travel with each move, so CMouseState corrects itself on the next move if
      // it missed a press or release.
      WPARAM buttons = ((e.motion.state & SDL_BUTTON_LMASK) ? MK_LBUTTON : 0) |
                       ((e.motion.state & SDL_BUTTON_RMASK) ? MK_RBUTTON : 0);
      m = {WM_MOUSEMOVE, buttons, MakePointParam(e.motion.x, e.motion.y)};
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button == SDL_BUTTON_LEFT) {
        m = {down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, MakePointParam(e.button.x, e.button.y)};
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        m = {down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0, MakePointParam(e.button.x, e.button.y)};
      } else {
        return false;
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports the opposite sign, so it is turned back to make positive mean away
      // from the user. A purely sideways scroll has y 0 and gives no message.
      int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (y == 0) return false;
      // The signed distance goes through LPARAM so that its sign survives: y = -2 becomes -2 *
      // WHEEL_DELTA, which reads as negative again once wParam is cast back to LPARAM.
      m = {WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<LPARAM>(y) * WHEEL_DELTA), 0};
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Keys go by their physical place, not by the character they type. Auto-repeat is not
      // filtered: each repeated SDL_KEYDOWN gives another WM_KEYDOWN.
      int key = KeyFromScancode(e.key.keysym.scancode);
      if (key == 0) return false;
      m = {e.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(key), 0};
      return true;
    }
    default: return false;
  }
}

}  // namespace

ZSdlWindow::ZSdlWindow(ZSdlWindowBackend& backend, SDL_Window* window, ZNativeWindowOwner* owner)
    : m_Backend(backend), m_Window(window), m_Owner(owner) {
  // Needs m_Window already set, as the backend files this object under the id SDL gives that
  // window.
  m_Backend.Register(this);
}

ZSdlWindow::~ZSdlWindow() {
  // Leaving the map first keeps events from reaching a half-destroyed window. The rest goes in
  // reverse order of dependence: the ImGui layer uses the renderer, the texture belongs to it, and
  // the renderer belongs to the window.
  m_Backend.Unregister(this);
  m_ImGui.reset();
  if (m_Texture) SDL_DestroyTexture(m_Texture);
  if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
  SDL_DestroyWindow(m_Window);
}

void ZSdlWindow::SetCaption(const std::string& utf8) { SDL_SetWindowTitle(m_Window, utf8.c_str()); }

bool ZSdlWindow::SetPosition(int x, int y) {
  SDL_SetWindowPosition(m_Window, x, y);
  return true;
}

void ZSdlWindow::GetPosition(int& x, int& y) const { SDL_GetWindowPosition(m_Window, &x, &y); }

void ZSdlWindow::SetSize(int width, int height) { SDL_SetWindowSize(m_Window, width, height); }

void ZSdlWindow::GetSize(int& width, int& height) const { SDL_GetWindowSize(m_Window, &width, &height); }

void ZSdlWindow::Show(bool shown) {
  if (shown) {
    SDL_ShowWindow(m_Window);
  } else {
    SDL_HideWindow(m_Window);
  }
}

bool ZSdlWindow::IsShown() const { return (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_SHOWN) != 0; }

void ZSdlWindow::SetFullScreen(bool on, int width, int height) {
  if (!on) {
    SDL_SetWindowFullscreen(m_Window, 0);
    // Maximising is how a window may have gone full screen.
    if (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_MAXIMIZED) SDL_RestoreWindow(m_Window);
    return;
  }
  // SDL gives a negative index on failure; the first display is used then.
  int display = std::max(SDL_GetWindowDisplayIndex(m_Window), 0);
  SDL_DisplayMode want{}, got{};
  want.w = width;
  want.h = height;
  // SDL may offer a larger mode than asked for, such as 800x600 for 640x480. Only an exact match
  // is worth switching the display to.
  bool exact = SDL_GetClosestDisplayMode(display, &want, &got) && got.w == width && got.h == height;
  if (exact && SDL_SetWindowDisplayMode(m_Window, &got) == 0 &&
      SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN) == 0) {
    return;
  }
  // Covers the desktop at its current mode. This is also the way out when the exact mode was found
  // but could not be set.
  SDL_SetWindowFullscreen(m_Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// SDL keeps one cursor state for the whole program, so this affects its other windows too.
void ZSdlWindow::ShowCursor(bool shown) { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }

void ZSdlWindow::GetCursor(int& x, int& y) const {
  // The desktop position tells when the pointer has left the window; the
  // dummy driver knows only the window-relative one.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && std::strcmp(driver, "dummy") == 0) {
    SDL_GetMouseState(&x, &y);
    return;
  }
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(m_Window, &wx, &wy);
  // May be negative or beyond the window: a pointer at 90 on the desktop with the window at 100
  // gives -10.
  x = gx - wx;
  y = gy - wy;
}

void ZSdlWindow::WarpCursor(int x, int y) { SDL_WarpMouseInWindow(m_Window, x, y); }

void ZSdlWindow::SetTextInput(bool on) {
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

void ZSdlWindow::Focus() { SDL_RaiseWindow(m_Window); }

// After a failure m_Renderer stays null, so the next call tries again, hardware first and then
// software.
bool ZSdlWindow::EnsureRenderer() {
  if (m_Renderer) return true;
  m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_ACCELERATED);
  if (!m_Renderer) m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_SOFTWARE);
  if (!m_Renderer) {
    ErrorLogger().Out("ZSdlWindow::EnsureRenderer: %s", SDL_GetError());
    return false;
  }
  return true;
}

// Needs a renderer, and leaves presenting to the caller so that ReadPixels can use the same
// drawing. The clear makes everything outside the picture rectangle black.
void ZSdlWindow::Draw() {
  SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_Renderer);
  if (m_Texture) {
    ZRect r = m_Mapping.GetPictureRect();
    SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &dst);
  }
  if (m_ImGui && !m_Overlays.empty()) {
    m_ImGui->Frame([this] {
      // A copy: an overlay may remove itself while it draws.
      std::vector<ZWindowOverlay*> overlays = m_Overlays;
      for (ZWindowOverlay* o : overlays) {
        // An overlay drawn earlier in this pass may have removed this one, whose pointer may then
        // be dead, so the live list is asked before each call.
        if (std::find(m_Overlays.begin(), m_Overlays.end(), o) != m_Overlays.end()) o->DrawOverlay();
      }
    });
  }
}

void ZSdlWindow::Upload(const ZPixelView& picture, const ZRect* rect) {
  // An unusable picture leaves the earlier texture in place, and Draw goes on showing it.
  if (!picture.pixels || picture.width <= 0 || picture.height <= 0) return;
  bool fresh = false;
  if (!m_Texture || m_TextureWidth != picture.width || m_TextureHeight != picture.height) {
    if (m_Texture) SDL_DestroyTexture(m_Texture);
    // If this fails, m_Texture is null and the next upload tries again, whatever size is stored
    // below.
    m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  picture.width, picture.height);
    m_TextureWidth = picture.width;
    m_TextureHeight = picture.height;
    // Without this the alpha byte, which the picture does not define, could make pixels
    // transparent.
    if (m_Texture) SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_NONE);
    fresh = true;
  }
  if (!m_Texture) return;
  // A new texture has undefined contents, so uploading just the rectangle would leave garbage
  // around it.
  if (!rect || fresh) {
    // SDL wants the pitch in bytes, the view has it in pixels: 640 becomes 2560.
    SDL_UpdateTexture(m_Texture, nullptr, picture.pixels, picture.pitch * 4);
    return;
  }
  // Clips the rectangle to the picture: x = -10 with w = 50 gives left 0 and right 40. One wholly
  // outside uploads nothing.
  int left = std::max(rect->x, 0), top = std::max(rect->y, 0);
  int right = std::min(rect->x + rect->w, picture.width), bottom = std::min(rect->y + rect->h, picture.height);
  if (left >= right || top >= bottom) return;
  SDL_Rect area{left, top, right - left, bottom - top};
  // Points at the first clipped pixel: top 2, pitch 640 and left 5 give an offset of 1285.
  const std::uint32_t* first = picture.pixels + static_cast<std::ptrdiff_t>(top) * picture.pitch + left;
  SDL_UpdateTexture(m_Texture, &area, first, picture.pitch * 4);
}

void ZSdlWindow::Present(const ZPixelView* picture, const ZViewMapping& mapping) {
  if (!EnsureRenderer()) return;
  m_Mapping = mapping;
  // With no picture the last uploaded one is drawn again under the new mapping, which is enough
  // when only the overlays or the window size changed.
  if (picture) Upload(*picture, nullptr);
  Draw();
  SDL_RenderPresent(m_Renderer);
}

void ZSdlWindow::PresentRect(const ZPixelView& picture, const ZRect& rect, const ZViewMapping& mapping) {
  if (!EnsureRenderer()) return;
  m_Mapping = mapping;
  Upload(picture, &rect);
  // Only the upload is limited to the rectangle. The whole window is redrawn, as the back buffer
  // does not keep the last frame.
  Draw();
  SDL_RenderPresent(m_Renderer);
}

bool ZSdlWindow::ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  if (!EnsureRenderer()) return false;
  // The back buffer after a present is undefined: draw the same frame again.
  Draw();
  // The size is that of the renderer's output, which may differ from the window size on a scaled
  // display.
  if (SDL_GetRendererOutputSize(m_Renderer, &width, &height) != 0) return false;
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  if (SDL_RenderReadPixels(m_Renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) {
    return false;
  }
  // Leaves 0x00RRGGBB, so that pixels can be compared by colour alone.
  for (std::uint32_t& p : pixels) p &= 0x00FFFFFFu;
  return true;
}

void ZSdlWindow::AddOverlay(ZWindowOverlay* overlay) {
  m_Overlays.push_back(overlay);
  // The layer is made with the first overlay and stays when the last one goes; Draw then skips its
  // frame.
  if (!m_ImGui && EnsureRenderer()) m_ImGui = std::make_unique<ZImGuiLayer>(m_Window, m_Renderer);
}

void ZSdlWindow::RemoveOverlay(ZWindowOverlay* overlay) {
  // Takes out every entry for this overlay, so one added twice is gone after a single call. An
  // unknown one changes nothing.
  m_Overlays.erase(std::remove(m_Overlays.begin(), m_Overlays.end(), overlay), m_Overlays.end());
}

void ZSdlWindow::HandleEvent(const SDL_Event& event) {
  // What the ImGui layer takes never reaches the owner.
  if (m_ImGui && m_ImGui->ProcessEvent(event)) return;
  ZWindowMessage m;
  if (m_Owner && Translate(event, m)) m_Owner->OnNativeMessage(m);
}

ZSdlWindowBackend::~ZSdlWindowBackend() = default;

// True just on the video thread and after a successful start. A failed start is final, since
// call_once does not run the body again.
bool ZSdlWindowBackend::EnsureVideo() {
  // The first thread to ask owns SDL video for the rest of the process.
  std::call_once(m_VideoOnce, [this] {
    m_VideoThread = std::this_thread::get_id();
    // The hints are set before the start because SDL reads some of them only then. The second lets
    // the click that focuses a window also count as a click in it.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Interrupt and terminate signals keep their default effect; SDL would
    // turn them into a quit event that no window owns.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    m_VideoReady = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!m_VideoReady) ErrorLogger().Out("ZSdlWindowBackend: SDL video: %s", SDL_GetError());
  });
  return m_VideoReady && std::this_thread::get_id() == m_VideoThread;
}

std::unique_ptr<ZNativeWindow> ZSdlWindowBackend::CreateNativeWindow(const ZNativeWindowParams& params,
                                                                     ZNativeWindowOwner* owner) {
  if (!EnsureVideo()) return nullptr;
  // The window starts hidden; Show makes it visible.
  Uint32 flags = SDL_WINDOW_HIDDEN | (params.resizable ? SDL_WINDOW_RESIZABLE : 0);
  SDL_Window* w = SDL_CreateWindow(params.captionUtf8.c_str(), params.x, params.y, std::max(params.width, 1),
                                   std::max(params.height, 1), flags);
  if (!w) {
    ErrorLogger().Out("ZSdlWindowBackend::CreateNativeWindow: %s", SDL_GetError());
    return nullptr;
  }
  return std::make_unique<ZSdlWindow>(*this, w, owner);
}

void ZSdlWindowBackend::GetWorkArea(int& width, int& height) {
  // This size is the answer off the video thread, or when neither query below succeeds.
  SDL_Rect r{0, 0, 640, 480};
  if (EnsureVideo() && SDL_GetDisplayUsableBounds(0, &r) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) r = {0, 0, mode.w, mode.h};
  }
  width = r.w;
  height = r.h;
}

void ZSdlWindowBackend::PumpEvents(int waitMs) {
  if (!EnsureVideo()) return;
  SDL_Event e;
  // Waits for the first event at most; whatever else is queued is then taken without waiting. Zero
  // or less only empties the queue.
  if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) Route(e);
  while (SDL_PollEvent(&e)) Route(e);
}

void ZSdlWindowBackend::Route(const SDL_Event& event) {
  Uint32 id = EventWindowId(event);
  if (id == 0) return;
  // Looked up anew for each event, so one still queued for a destroyed window finds no entry and
  // is dropped.
  auto it = m_Windows.find(id);
  if (it != m_Windows.end()) it->second->HandleEvent(event);
}

void ZSdlWindowBackend::Register(ZSdlWindow* window) { m_Windows[window->GetId()] = window; }

void ZSdlWindowBackend::Unregister(ZSdlWindow* window) {
  // Searches by pointer, so it does not depend on SDL still knowing the window's id.
  for (auto it = m_Windows.begin(); it != m_Windows.end(); ++it) {
    if (it->second == window) {
      m_Windows.erase(it);
      return;
    }
  }
}

namespace {

ZSdlWindowBackend& SdlBackend() {
  // Never destroyed: windows may outlive static destruction order.
  static ZSdlWindowBackend* backend = new ZSdlWindowBackend;
  return *backend;
}

ZWindowBackend* g_Backend = nullptr;

}  // namespace

// The SDL backend is not even created as long as another one is set. The one set is not owned and
// must outlive its use.
ZWindowBackend& WindowBackend() { return g_Backend ? *g_Backend : SdlBackend(); }
void SetWindowBackend(ZWindowBackend* backend) { g_Backend = backend; }
