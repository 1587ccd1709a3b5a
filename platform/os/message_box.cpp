/*
 * Asks the player a question or runs a dialog, and returns only when it is over. Both entry points
 * show the cursor and hand the request to the current responder. The built-in ones draw an ImGui
 * overlay over the last picture in a nested event loop when the application window can draw.
 * Otherwise a message box goes to SDL's own box and a dialog is closed, and a headless run gets
 * the fallback answer at once.
 */
#include "platform/os/message_box.h"

#include <SDL.h>
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/cp932.h"
#include "platform/os/application.h"

namespace {

struct Choice {
  const char* label;
  int answer;
};

// The last choice answers Escape and a failed box.
int Choices(ZMessageBoxButtons buttons, Choice out[2]) {
  switch (buttons) {
    case ZMessageBoxButtons::OkCancel:
      out[0] = {"OK", IDOK};
      out[1] = {"Cancel", IDCANCEL};
      return 2;
    case ZMessageBoxButtons::YesNo:
      out[0] = {"Yes", IDYES};
      out[1] = {"No", IDNO};
      return 2;
    case ZMessageBoxButtons::Ok:
    default:
      // An unlisted value also gets the single OK button.
      out[0] = {"OK", IDOK};
      return 1;
  }
}

// The choice Enter answers.
int DefaultChoice(const ZMessageBoxRequest& request, int count) {
  // A second default on a box with one button falls back to that button: index 1 with count 1
  // becomes 0.
  const int index = request.defaultButton == ZMessageBoxDefault::Second ? 1 : 0;
  return index < count ? index : count - 1;
}

// One message box, redrawn on each overlay pass. The choice is kept in m_Answer, which the modal
// loop polls through GetAnswer(); the texts are converted once, as ImGui takes UTF-8.
class ModalOverlay : public ZWindowOverlay {
 public:
  ModalOverlay(const ZMessageBoxRequest& request) : m_Request(request) {
    m_Count = Choices(request.buttons, m_Choices);
    m_Default = DefaultChoice(request, m_Count);
    // ImGui does not show what follows ##, but it counts towards the ID, which keeps the popup
    // apart from a window with the same caption.
    m_Title = zvn::Cp932ToUtf8(request.caption) + "##zvn_message_box";
    m_Text = zvn::Cp932ToUtf8(request.text);
  }
  int GetAnswer() const { return m_Answer; }

  void DrawOverlay() override {
    // Opened only when it is not open yet, since this runs on every frame.
    if (!ImGui::IsPopupOpen(m_Title.c_str())) ImGui::OpenPopup(m_Title.c_str());
    ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // EndPopup() may be called only when BeginPopupModal() returned true, hence the early return.
    if (!ImGui::BeginPopupModal(m_Title.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::TextUnformatted(m_Text.c_str());
    ImGui::Separator();
    for (int i = 0; i < m_Count; ++i) {
      if (i > 0) ImGui::SameLine();
      if (ImGui::Button(m_Choices[i].label, ImVec2(96, 0))) m_Answer = m_Choices[i].answer;
      if (i == m_Default) ImGui::SetItemDefaultFocus();
    }
    // Tested after the buttons, so a key overrides a click in the same frame, and Escape overrides
    // Enter. On a Yes/No box Escape gives IDNO.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) m_Answer = m_Choices[m_Default].answer;
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) m_Answer = m_Choices[m_Count - 1].answer;
    if (m_Answer >= 0) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }

 private:
  ZMessageBoxRequest m_Request;
  Choice m_Choices[2];
  int m_Count = 0;
  int m_Default = 0;
  // -1 until a choice is made; the loop takes any value from 0 up as the answer.
  int m_Answer = -1;
  std::string m_Title, m_Text;
};

// A modal dialog's window, centred, with its close box.
class DialogOverlay : public ZWindowOverlay {
 public:
  explicit DialogOverlay(ZModalDialog& dialog)
      : m_Dialog(dialog), m_Title(zvn::Cp932ToUtf8(dialog.GetCaption()) + "##zvn_dialog") {}

  void DrawOverlay() override {
    if (!ImGui::IsPopupOpen(m_Title.c_str())) ImGui::OpenPopup(m_Title.c_str());
    ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    bool open = true;
    if (!ImGui::BeginPopupModal(m_Title.c_str(), &open, ImGuiWindowFlags_AlwaysAutoResize)) {
      // A click on the close box clears open and makes BeginPopupModal() return false, so it has
      // to be handled here, before the return.
      if (!open && !m_Dialog.IsEnded()) m_Dialog.CloseBox();
      return;
    }
    m_Dialog.DrawView();
    // DrawView() may have ended the dialog already in this frame; it must not get a close as well.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)) && !m_Dialog.IsEnded()) m_Dialog.CloseBox();
    // The popup follows the dialog's own state: it stays until the dialog says it has ended.
    if (m_Dialog.IsEnded()) ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
  }

 private:
  // Not owned; the dialog must outlive the overlay.
  ZModalDialog& m_Dialog;
  std::string m_Title;
};

// The nested loop that keeps showing the last picture under a modal
// overlay until done() says so or the window goes away; false when the
// window went away.
bool RunModalLoop(CWindow& window, ZWindowOverlay& overlay, const std::function<bool()>& done) {
  // The window must have a handle on entry; DrawingWindow() returns only windows that do.
  ZNativeWindow* native = window.GetHandle();
  native->AddOverlay(&overlay);
  ZPresentSource* screen = CAppManager::GetScreen();
  // Handling events can take the window away, so the handle is compared again on each pass before
  // native is used.
  while (!done() && window.GetHandle() == native) {
    WindowBackend().PumpEvents(16);
    ZPixelView picture = screen ? screen->GetPresentPixels() : ZPixelView{};
    if (picture.pixels) {
      window.Present(picture);
    } else {
      // Without a screen or pixels the last picture is presented again, so the overlay still gets
      // drawn.
      window.PresentAgain();
    }
  }
  // native may no longer exist here, so the overlay is not removed from it.
  if (window.GetHandle() != native) return false;
  native->RemoveOverlay(&overlay);
  // One more present without the overlay takes the box off the picture.
  window.PresentAgain();
  return true;
}

// The application window when it draws and is shown, else null.
CWindow* DrawingWindow() {
  CApplication* app = CAppManager::GetApp();
  ZNativeWindow* native = app ? app->GetWindow().GetHandle() : nullptr;
  return native && native->HasRenderer() && native->IsShown() ? &app->GetWindow() : nullptr;
}

bool IsHeadless() {
  const char* driver = SDL_GetCurrentVideoDriver();
  // SDL_GetHint() also finds a driver set through the environment variable of the same name.
  if (!driver) driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // video not started yet
  return driver && std::strcmp(driver, "dummy") == 0;
}

class BuiltInResponder : public ZMessageBoxResponder {
 public:
  int Answer(const ZMessageBoxRequest& request) override {
    Choice choices[2];
    int count = Choices(request.buttons, choices);
    // The last choice, as for Escape: IDNO for Yes/No, IDOK for a lone OK.
    int fallback = choices[count - 1].answer;
    // Nobody could answer a box in a headless run.
    if (IsHeadless()) return Unanswered(request, fallback);
    if (CWindow* window = DrawingWindow()) {
      ModalOverlay overlay(request);
      RunModalLoop(*window, overlay, [&] { return overlay.GetAnswer() >= 0; });
      // No answer here means the window went away; that gives IDCANCEL even on a box without a
      // Cancel button.
      return overlay.GetAnswer() < 0 ? IDCANCEL : overlay.GetAnswer();
    }
    return SdlBox(request, choices, count, fallback);
  }

 private:
  static int SdlBox(const ZMessageBoxRequest& request, const Choice* choices, int count, int fallback) {
    // Named strings, because data keeps only pointers into them until the box closes.
    std::string caption = zvn::Cp932ToUtf8(request.caption);
    std::string text = zvn::Cp932ToUtf8(request.text);
    SDL_MessageBoxButtonData buttons[2];
    const int defaultChoice = DefaultChoice(request, count);
    for (int i = 0; i < count; ++i) {
      Uint32 flags = 0;
      if (i == defaultChoice) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
      // With a single button both flags fall on it, so Enter and Escape give the same answer.
      if (i == count - 1) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
      buttons[i] = {flags, choices[i].answer, choices[i].label};
    }
    SDL_MessageBoxData data{};
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int answer = fallback;
    // SDL reports -1 when the box was closed without a button; that counts as unanswered, like a
    // failure to show it.
    if (SDL_ShowMessageBox(&data, &answer) != 0 || answer < 0) return Unanswered(request, fallback);
    return answer;
  }

  // The question goes to stderr so that it is not lost.
  static int Unanswered(const ZMessageBoxRequest& request, int fallback) {
    std::fprintf(stderr, "%s: %s\n", zvn::Cp932ToUtf8(request.caption).c_str(),
                 zvn::Cp932ToUtf8(request.text).c_str());
    return fallback;
  }
};

BuiltInResponder g_BuiltIn;
ZMessageBoxResponder* g_Responder = &g_BuiltIn;

class BuiltInDialogResponder : public ZDialogResponder {
 public:
  void Respond(ZModalDialog& dialog) override {
    // The headless test comes first, so no nested loop starts where nobody could end it.
    CWindow* window = IsHeadless() ? nullptr : DrawingWindow();
    if (window) {
      DialogOverlay overlay(dialog);
      // False means the window went away under the dialog, which is then closed below.
      if (RunModalLoop(*window, overlay, [&] { return dialog.IsEnded(); })) return;
    }
    // Nobody can work it here.
    if (!dialog.IsEnded()) dialog.CloseBox();
  }
};

BuiltInDialogResponder g_BuiltInDialogs;
ZDialogResponder* g_DialogResponder = &g_BuiltInDialogs;

// The cursor shows while a box or dialog is open.
class CursorShown {
 public:
  // The earlier state is read before the cursor is turned on, so the destructor can put it back,
  // also when boxes nest.
  CursorShown() : m_App(CAppManager::GetApp()), m_WasShown(m_App && m_App->GetWindow().IsCursorShown()) {
    if (m_App) m_App->GetWindow().ShowCursor(true);
  }
  ~CursorShown() {
    if (m_App) m_App->GetWindow().ShowCursor(m_WasShown);
  }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;

 private:
  CApplication* m_App;
  bool m_WasShown;
};

}  // namespace

// The responder is not owned and must stay alive while it is set; null brings back the built-in
// one.
void SetMessageBoxResponder(ZMessageBoxResponder* responder) { g_Responder = responder ? responder : &g_BuiltIn; }

int ShowMessageBox(const std::string& caption, const std::string& text, ZMessageBoxButtons buttons,
                   ZMessageBoxDefault defaultButton) {
  // Lives until the answer has been worked out, so the cursor is restored on every way out.
  CursorShown cursor;
  return g_Responder->Answer({caption, text, buttons, defaultButton});
}

void SetDialogResponder(ZDialogResponder* responder) {
  g_DialogResponder = responder ? responder : &g_BuiltInDialogs;
}

void RunModalDialog(ZModalDialog& dialog) {
  CursorShown cursor;
  g_DialogResponder->Respond(dialog);
  // A responder that left it open has closed it as by the close box.
  if (!dialog.IsEnded()) dialog.CloseBox();
}
