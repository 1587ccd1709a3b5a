/*
 * Keeps the key tables that hits and held keys are read from, filled from a replaceable source
 * that is SDL's keyboard state by default. Each Input() flips the two buffers and writes the new
 * read over the older one, so the last read stays for comparison. Without the keyboard the table
 * reads as all keys up.
 */
#include "platform/os/keyboard.h"

#include <SDL.h>

#include <cstring>

#include "platform/os/application.h"
#include "platform/os/key_codes.h"

namespace {

// Keys count only while the application's window has the keyboard, as a
// foreground keyboard would: typing into another window is not play.
bool AppWindowHasKeyboard() {
  CApplication* app = CAppManager::GetApp();
  ZNativeWindow* window = app ? app->GetWindow().GetHandle() : nullptr;
  return window && window->HasKeyboardFocus();
}

class SdlKeyboardSource : public ZKeyboardSource {
 public:
  bool Acquire() override { return AppWindowHasKeyboard(); }
  bool Read(std::uint8_t keys[256]) override {
    std::memset(keys, 0, 256);
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !AppWindowHasKeyboard()) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int sc = 0; sc < count; ++sc) {
      if (!state[sc]) continue;
      // Scancodes without a key number map to 0 and are skipped, so entry 0 stays clear.
      if (int key = KeyFromScancode(sc)) keys[key] = 0x80;
    }
    return true;
  }
};

SdlKeyboardSource g_Sdl;
ZKeyboardSource* g_Source = &g_Sdl;

}  // namespace

// g_Source is never null, so KeyboardSource() can dereference it unchecked.
void SetKeyboardSource(ZKeyboardSource* source) { g_Source = source ? source : &g_Sdl; }
ZKeyboardSource& KeyboardSource() { return *g_Source; }

bool CKeyStateBase::IsKeyDown(int key) const {
  if (key < 0 || key > 255) return false;
  return m_Buffers[m_Current][key] != 0;
}

bool CKeyStateBase::IsKeyHit(int key) const {
  if (key < 0 || key > 255) return false;
  return m_Buffers[m_Current][key] != 0 && Previous()[key] == 0;
}

// The returned buffer still holds the read before last, so the caller must overwrite all 256
// bytes.
std::uint8_t* CKeyStateBase::Flip() {
  m_Current ^= 1;
  return m_Buffers[m_Current];
}

void CKeyStateBase::Clear() {
  std::memset(m_Buffers, 0, sizeof m_Buffers);
  m_Current = 0;
}

CDirectInputKeyboard::CDirectInputKeyboard() {
  Clear();
  AddMessageHook(this);
  m_Acquired = KeyboardSource().Acquire();
}

CDirectInputKeyboard::~CDirectInputKeyboard() { RemoveMessageHook(this); }

int CDirectInputKeyboard::Input() {
  // The flip happens even when the read then fails, so held keys are released. A key still down
  // when the keyboard returns therefore counts as a new hit.
  std::uint8_t* keys = Flip();
  if (!m_Acquired && !(m_Acquired = KeyboardSource().Acquire())) {
    std::memset(keys, 0, 256);
    return 1;
  }
  if (KeyboardSource().Read(keys)) return 0;
  // Lost: one more try after acquiring again.
  if (KeyboardSource().Acquire() && KeyboardSource().Read(keys)) return 0;
  // Clears whatever the failed read left; the next Input() has to acquire first.
  std::memset(keys, 0, 256);
  m_Acquired = false;
  return 1;
}

bool CDirectInputKeyboard::IsKeyDown(int key) const {
  if (key < 0 || key > 255) return false;
  // Only bit 7 means down here, while the base class takes any nonzero byte.
  return (GetKeyStates()[key] & 0x80) != 0;
}

bool CDirectInputKeyboard::IsKeyHit(int key) const {
  if (key < 0 || key > 255) return false;
  return (GetKeyStates()[key] & 0x80) != 0 && (Previous()[key] & 0x80) == 0;
}

LRESULT CDirectInputKeyboard::OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) {
  // A nonzero wParam means the application is being activated, not left.
  if (message == WM_ACTIVATEAPP && wParam != 0 && !m_Acquired) m_Acquired = KeyboardSource().Acquire();
  return 0;
}
