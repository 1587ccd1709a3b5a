// A window backend without a machine: windows record what was asked of them,
// the pointer is set by the test, and any thread may make windows.
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/os/window_backend.h"

// Setters only store their values in public fields, which a test reads or changes directly. Send
// passes a message straight to the owner on the calling thread, so its effects are visible when it
// returns.
class FakeNativeWindow : public ZNativeWindow {
 public:
  explicit FakeNativeWindow(const ZNativeWindowParams& p, ZNativeWindowOwner* owner)
      : caption(p.captionUtf8), x(p.x), y(p.y), width(p.width), height(p.height), owner(owner) {}
  void SetCaption(const std::string& utf8) override { caption = utf8; }
  // A move to the same place is counted too.
  bool SetPosition(int nx, int ny) override {
    x = nx;
    y = ny;
    ++moves;
    return true;
  }
  void GetPosition(int& ox, int& oy) const override {
    ox = x;
    oy = y;
  }
  void SetSize(int w, int h) override {
    width = w;
    height = h;
  }
  void GetSize(int& w, int& h) const override {
    w = width;
    h = height;
  }
  void Show(bool s) override { shown = s; }
  bool IsShown() const override { return shown; }
  void SetFullScreen(bool on, int, int) override { fullScreen = on; }
  void ShowCursor(bool s) override {
    cursorShown = s;
    ++cursorCalls;
  }
  void GetCursor(int& cx, int& cy) const override {
    cx = cursorX;
    cy = cursorY;
  }
  // Moves the simulated pointer, so a following GetCursor returns the new place, and keeps each
  // warp in order.
  void WarpCursor(int cx, int cy) override {
    cursorX = cx;
    cursorY = cy;
    warps.push_back({cx, cy});
  }
  void SetTextInput(bool on) override { textInput = on; }
  // No method clears the flag; a test sets focused to false itself to take the focus away.
  void Focus() override { focused = true; }
  bool HasKeyboardFocus() const override { return focused; }
  // A null picture still counts as a present but leaves lastPicture as it was.
  void Present(const ZPixelView* picture, const ZViewMapping&) override {
    ++presents;
    if (picture) lastPicture = *picture;
  }
  bool ReadPixels(std::vector<std::uint32_t>&, int&, int&) override { return false; }
  void AddOverlay(ZWindowOverlay* o) override { overlays.push_back(o); }
  // Removes each entry equal to o, so an overlay added twice goes in one call, and an unknown one
  // changes nothing.
  void RemoveOverlay(ZWindowOverlay* o) override {
    overlays.erase(std::remove(overlays.begin(), overlays.end(), o), overlays.end());
  }
  bool HasRenderer() const override { return false; }
  // The machine sends an event.
  void Send(unsigned message, WPARAM w = 0, LPARAM l = 0) { owner->OnNativeMessage({message, w, l}); }

  std::string caption;
  int x, y, width, height;
  ZNativeWindowOwner* owner;
  bool shown = false, fullScreen = false, cursorShown = true, textInput = false, focused = false;
  int cursorX = 0, cursorY = 0, cursorCalls = 0, presents = 0, moves = 0;
  std::vector<std::pair<int, int>> warps;
  std::vector<ZWindowOverlay*> overlays;
  ZPixelView lastPicture;
};

// Registers itself for its own lifetime. The destructor sets the backend to null and does not
// restore an earlier one, so two should not overlap.
class FakeWindowBackend : public ZWindowBackend {
 public:
  FakeWindowBackend(int workW = 1024, int workH = 768) : workWidth(workW), workHeight(workH) {
    SetWindowBackend(this);
  }
  ~FakeWindowBackend() override { SetWindowBackend(nullptr); }

  std::unique_ptr<ZNativeWindow> CreateNativeWindow(const ZNativeWindowParams& params,
                                                    ZNativeWindowOwner* owner) override {
    std::lock_guard lock(m_Lock);
    // Counted before the failure check, so creations includes refused attempts, which leave last
    // unchanged.
    ++creations;
    if (failCreate) return nullptr;
    auto w = std::make_unique<FakeNativeWindow>(params, owner);
    // The caller owns the window; last is a plain pointer that dangles once that window is
    // destroyed.
    last = w.get();
    return w;
  }
  void GetWorkArea(int& w, int& h) override {
    w = workWidth;
    h = workHeight;
  }
  // Nothing is queued here: messages arrive only through FakeNativeWindow::Send.
  void PumpEvents(int) override {}

  int workWidth, workHeight;
  bool failCreate = false;
  int creations = 0;
  FakeNativeWindow* last = nullptr;

 private:
  std::mutex m_Lock;
};
