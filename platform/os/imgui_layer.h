// One Dear ImGui context bound to one SDL window and its renderer, with the
// Japanese font: menus, modals and the debug list draw through it.
#pragma once

#include <SDL.h>

#include <functional>

struct ImGuiContext;
struct ImFontAtlas;

class ZImGuiLayer {
 public:
  ZImGuiLayer(SDL_Window* window, SDL_Renderer* renderer);
  ~ZImGuiLayer();
  ZImGuiLayer(const ZImGuiLayer&) = delete;
  ZImGuiLayer& operator=(const ZImGuiLayer&) = delete;

  // True when ImGui takes the event (the pointer over a menu or a modal,
  // keys while a control is active): the game must not see it.
  bool ProcessEvent(const SDL_Event& event);
  // One ImGui frame: draw() between NewFrame and Render, then the draw data
  // into the renderer (the caller presents).
  void Frame(const std::function<void()>& draw);

 private:
  ImGuiContext* m_Context = nullptr;
};

// Adds the IPA Gothic font with a glyph for every CP932 character; false
// (ImGui's own font added instead) when no Japanese font is installed.
bool AddEngineFont(ImFontAtlas& atlas);

// The height in window pixels of a main menu strip drawn with our font and
// the default style (the font size plus the frame padding above and below).
int GetMenuStripHeight();
