// The SDL2 windows of the program. SDL video belongs to the thread that first
// used it (the main thread); elsewhere no window is made and no event read.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/os/imgui_layer.h"
#include "platform/os/window_backend.h"

class ZSdlWindowBackend;

// Owns the SDL window it is given, along with the renderer and texture it makes for it, and frees
// all three in its destructor.
class ZSdlWindow : public ZNativeWindow {
 public:
  ZSdlWindow(ZSdlWindowBackend& backend, SDL_Window* window, ZNativeWindowOwner* owner);
  ~ZSdlWindow() override;

  void SetCaption(const std::string& utf8) override;
  bool SetPosition(int x, int y) override;
  void GetPosition(int& x, int& y) const override;
  void SetSize(int width, int height) override;
  void GetSize(int& width, int& height) const override;
  void Show(bool shown) override;
  bool IsShown() const override;
  void SetFullScreen(bool on, int width, int height) override;
  void ShowCursor(bool shown) override;
  void GetCursor(int& x, int& y) const override;
  void WarpCursor(int x, int y) override;
  void SetTextInput(bool on) override;
  void Focus() override;
  bool HasKeyboardFocus() const override { return SDL_GetKeyboardFocus() == m_Window; }
  void Present(const ZPixelView* picture, const ZViewMapping& mapping) override;
  void PresentRect(const ZPixelView& picture, const ZRect& rect, const ZViewMapping& mapping) override;
  bool ReadPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) override;
  void AddOverlay(ZWindowOverlay* overlay) override;
  void RemoveOverlay(ZWindowOverlay* overlay) override;
  // False until a present, a pixel read or an added overlay first needs the renderer.
  bool HasRenderer() const override { return m_Renderer != nullptr; }

  void HandleEvent(const SDL_Event& event);
  Uint32 GetId() const { return SDL_GetWindowID(m_Window); }

 private:
  bool EnsureRenderer();
  // rect null: the whole picture; a new texture always takes the whole.
  void Upload(const ZPixelView& picture, const ZRect* rect);
  // Call only after EnsureRenderer has succeeded.
  void Draw();

  // Must outlive the window, whose destructor unregisters itself here.
  ZSdlWindowBackend& m_Backend;
  SDL_Window* m_Window;
  // Not owned; when null, events go no further than the ImGui layer.
  ZNativeWindowOwner* m_Owner;
  SDL_Renderer* m_Renderer = nullptr;
  SDL_Texture* m_Texture = nullptr;
  // The size the texture was made for; a picture of another size replaces it.
  int m_TextureWidth = 0, m_TextureHeight = 0;
  // Kept from the last present so that ReadPixels can draw the same frame.
  ZViewMapping m_Mapping;
  // Built on m_Window and m_Renderer, so it must be released before them.
  std::unique_ptr<ZImGuiLayer> m_ImGui;
  // Not owned. Drawn in the order added.
  std::vector<ZWindowOverlay*> m_Overlays;
};

// Makes the windows and hands each its events; the windows belong to whoever asked for them.
class ZSdlWindowBackend : public ZWindowBackend {
 public:
  ~ZSdlWindowBackend() override;
  std::unique_ptr<ZNativeWindow> CreateNativeWindow(const ZNativeWindowParams& params,
                                                    ZNativeWindowOwner* owner) override;
  void GetWorkArea(int& width, int& height) override;
  void PumpEvents(int waitMs) override;

  // Called by the window's own constructor, as Unregister is by its destructor.
  void Register(ZSdlWindow* window);
  void Unregister(ZSdlWindow* window);

 private:
  bool EnsureVideo();
  void Route(const SDL_Event& event);

  std::once_flag m_VideoOnce;
  bool m_VideoReady = false;  // written once under m_VideoOnce
  // Set in the same call_once as m_VideoReady, so it can be read without a lock after that.
  std::thread::id m_VideoThread;
  // Keyed by SDL window id, not owning. No lock guards it, so windows must come and go on the
  // video thread.
  std::map<Uint32, ZSdlWindow*> m_Windows;
};
