// The modal message box. Who answers is behind a responder: an ImGui modal
// over the last picture once the window draws, SDL's own box before that, a
// scripted responder in tests.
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
