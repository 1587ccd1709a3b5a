// Objects that see every message of their thread's window, and the window's
// list of them.
#pragma once

#include <mutex>
#include <vector>

#include "platform/os/window_message.h"

class CWindowHookBase {
 public:
  virtual ~CWindowHookBase() = default;
  // Nonzero: handled; later hooks and the default handling do not see it.
  virtual LRESULT OnMessage(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) = 0;
};

class CMessageHookList {
 public:
  // The same hook may be added twice; Remove removes every occurrence.
  void Add(CWindowHookBase* hook);
  void Remove(CWindowHookBase* hook);
  // Hooks in registration order until one answers nonzero; 0 when none does.
  // A hook may add or remove hooks (itself too) while the message runs: a
  // removed hook is never called again, an added one sees the rest of it.
  LRESULT Dispatch(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam);
  int Count() const;

 private:
  void CompactLocked();

  mutable std::recursive_mutex m_Lock;
  std::vector<CWindowHookBase*> m_Hooks;  // null: removed while dispatching
  int m_Depth = 0;
};
