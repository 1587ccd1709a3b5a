// The modal message box and the modal dialogs. Who answers is behind a
// responder: an ImGui modal over the last picture once the window draws
// (SDL's own box before that for a message), a scripted responder in tests.
#pragma once

#include <string>

enum class ZMessageBoxButtons { Ok, OkCancel, YesNo };
// The button Enter answers: the first (OK, Yes) or the second (Cancel, No).
enum class ZMessageBoxDefault { First, Second };

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct ZMessageBoxRequest {
  std::string caption;  // CP932
  std::string text;     // CP932
  ZMessageBoxButtons buttons = ZMessageBoxButtons::Ok;
  ZMessageBoxDefault defaultButton = ZMessageBoxDefault::First;
};

class ZMessageBoxResponder {
 public:
  virtual ~ZMessageBoxResponder() = default;
  // One of IDOK, IDCANCEL, IDYES, IDNO.
  virtual int Answer(const ZMessageBoxRequest& request) = 0;
};

// nullptr restores the built-in responder.
void SetMessageBoxResponder(ZMessageBoxResponder* responder);

// Shows the cursor of the calling thread's application window while the box
// is open and restores its state afterwards. Returns the answer.
// A default beyond the box's buttons is its last one.
int ShowMessageBox(const std::string& caption, const std::string& text,
                   ZMessageBoxButtons buttons = ZMessageBoxButtons::Ok,
                   ZMessageBoxDefault defaultButton = ZMessageBoxDefault::First);

// A dialog of the program: its model decides when it has ended; its view
// draws the contents of the modal window with ImGui.
class ZModalDialog {
 public:
  virtual ~ZModalDialog() = default;
  virtual int GetId() const = 0;
  virtual std::string GetCaption() const = 0;  // CP932
  virtual void DrawView() = 0;
  virtual bool IsEnded() const = 0;
  virtual void CloseBox() = 0;
};

class ZDialogResponder {
 public:
  virtual ~ZDialogResponder() = default;
  // Works the dialog's controls until it has ended.
  virtual void Respond(ZModalDialog& dialog) = 0;
};

// nullptr restores the built-in responder: the modal window once the
// application window draws; elsewhere (headless, no window) the dialog ends
// as by its close box.
void SetDialogResponder(ZDialogResponder* responder);
// Returns when the dialog has ended; the cursor shows meanwhile.
void RunModalDialog(ZModalDialog& dialog);
