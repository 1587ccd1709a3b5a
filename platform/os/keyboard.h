// Key-state devices: two 256-byte buffers (the current and the previous
// read), one byte per key number, and the keyboard behind them.
#pragma once

#include <cstdint>

#include "platform/os/window_hook.h"

class CKeyStateBase {
 public:
  virtual ~CKeyStateBase() = default;
  // Reads the device into the other buffer and makes it current; 0 on success.
  virtual int Input() = 0;
  virtual bool IsKeyDown(int key) const;
  // Down now and not in the previous read.
  virtual bool IsKeyHit(int key) const;
  virtual const std::uint8_t* GetKeyStates() const { return m_Buffers[m_Current]; }

 protected:
  std::uint8_t* Flip();
  void Clear();
  const std::uint8_t* Previous() const { return m_Buffers[m_Current ^ 1]; }

  int m_Current = 0;
  std::uint8_t m_Buffers[2][256] = {};
};

// Where the keyboard state comes from: SDL's scancode state, or a fake.
class ZKeyboardSource {
 public:
  virtual ~ZKeyboardSource() = default;
  // False while the keyboard cannot be read (the window is not active).
  virtual bool Acquire() = 0;
  // Fills 256 bytes, bit 7 set for a key that is down; false when the
  // keyboard was lost.
  virtual bool Read(std::uint8_t keys[256]) = 0;
};

// nullptr restores SDL's.
void SetKeyboardSource(ZKeyboardSource* source);
ZKeyboardSource& KeyboardSource();

// The keyboard device; it re-acquires when the application becomes active.
class CDirectInputKeyboard : public CKeyStateBase, public CWindowHookBase {
 public:
  CDirectInputKeyboard();
  ~CDirectInputKeyboard() override;
  int Input() override;
  bool IsKeyDown(int key) const override;
  bool IsKeyHit(int key) const override;
  LRESULT OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) override;
  bool IsAcquired() const { return m_Acquired; }

 private:
  bool m_Acquired = false;
};
