/*
 * Switches text input on the current application's window and remembers the last request, so
 * repeating the same one leaves the window alone.
 */
#include "platform/os/ime.h"

#include "platform/os/application.h"

namespace {

int g_ImeState = 0;

void Apply(bool on) {
  CApplication* app = CAppManager::GetApp();
  if (ZNativeWindow* w = app ? app->GetWindow().GetHandle() : nullptr) w->SetTextInput(on);
}

}  // namespace

void EnableIme() {
  if (g_ImeState == 1) return;
  g_ImeState = 1;
  Apply(true);
}

void DisableIme() {
  if (g_ImeState == 2) return;
  g_ImeState = 2;
  Apply(false);
}

int GetImeState() { return g_ImeState; }
