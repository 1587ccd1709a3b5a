/*
 * Draws the built menu as an ImGui main menu bar over the game's picture and turns a choice into a
 * window message. The overlay registers itself with the window on construction. DrawOverlay notes
 * that it ran, and KeepShown, called between frames, uses that note to decide whether the picture
 * must be presented again.
 */
#include "engine/menu_bar.h"

#include <imgui.h>

#include "engine/menu.h"
#include "graphics/screen.h"
#include "platform/cp932.h"
#include "platform/os/window.h"

namespace {

int Number(int command) { return command - ZMenu::kCommandBase; }

}  // namespace

std::string MenuLabel(const std::string& caption) {
  std::string shown;
  // '&' is never the second byte of a two-byte letter.
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // "&File" becomes "File" and "A&&B" becomes "A&B"; a single mark at the end is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == '&') shown += caption[++i];
      continue;
    }
    shown += caption[i];
  }
  return zvn::Cp932ToUtf8(shown);
}

ZMenuBarOverlay::ZMenuBarOverlay(const ZMenu& menu, CWindow& window, CDIBDraw& screen)
    : m_Menu(menu), m_Window(window), m_Screen(screen), m_Native(window.GetHandle()) {
  if (m_Native) m_Native->AddOverlay(this);
}

ZMenuBarOverlay::~ZMenuBarOverlay() {
  // The window may have lost or changed its handle since construction, so the overlay is removed
  // only from the one it was added to.
  if (m_Native && m_Window.GetHandle() == m_Native) m_Native->RemoveOverlay(this);
}

void ZMenuBarOverlay::KeepShown() {
  if (!m_Drawn && m_Native && m_Window.GetHandle() == m_Native) m_Window.PresentAgain();
  // Cleared last, because presenting again may itself draw the overlay and set the flag.
  m_Drawn = false;
}

void ZMenuBarOverlay::DrawOverlay() {
  m_Drawn = true;
  // The popup test keeps an open menu usable after the pointer has left the strip to reach its
  // items.
  if (m_Screen.IsFullScreen() && !m_Screen.IsPointerOnMenuBar() &&
      !ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) {
    return;
  }
  if (!ImGui::BeginMainMenuBar()) return;
  int chosen = 0;
  int id = 0;
  auto item = [&](const ZMenu::Entry& e) {
    // A running number as the ImGui id keeps items with equal captions apart.
    ImGui::PushID(id++);
    const int n = Number(e.command);
    // An item whose number the menu does not define has no flags; it is shown unchecked and
    // selectable.
    if (ImGui::MenuItem(MenuLabel(e.caption).c_str(), nullptr, m_Menu.IsChecked(n),
                        !m_Menu.IsDefined(n) || m_Menu.IsEnabled(n))) {
      chosen = e.command;
    }
    ImGui::PopID();
  };
  for (const ZMenu::Entry& top : m_Menu.Bar()) {
    if (!top.IsPopup()) {
      item(top);
      continue;
    }
    ImGui::PushID(id++);
    if (ImGui::BeginMenu(MenuLabel(top.caption).c_str())) {
      for (const ZMenu::Entry& e : top.items) {
        if (e.separator) {
          ImGui::Separator();
        } else {
          item(e);
        }
      }
      ImGui::EndMenu();
    }
    ImGui::PopID();
  }
  ImGui::EndMainMenuBar();
  if (chosen != 0) m_Window.PostMessage(WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}
