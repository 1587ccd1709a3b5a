/*
 * Passes messages along a list of hooks that may change during the pass. Removal nulls entries,
 * and m_Depth counts nested dispatches so that only the outermost one closes the gaps. The list
 * holds plain pointers, so a hook must be removed before it dies.
 */
#include "platform/os/window_hook.h"

#include <algorithm>

void CMessageHookList::Add(CWindowHookBase* hook) {
  std::lock_guard lock(m_Lock);
  m_Hooks.push_back(hook);
}

void CMessageHookList::Remove(CWindowHookBase* hook) {
  std::lock_guard lock(m_Lock);
  std::replace(m_Hooks.begin(), m_Hooks.end(), hook, static_cast<CWindowHookBase*>(nullptr));
  if (m_Depth == 0) CompactLocked();
}

void CMessageHookList::CompactLocked() {
  m_Hooks.erase(std::remove(m_Hooks.begin(), m_Hooks.end(), nullptr), m_Hooks.end());
}

LRESULT CMessageHookList::Dispatch(ZWindowHandle window, unsigned message, WPARAM wParam, LPARAM lParam) {
  // Held while hooks run: recursive for calls from a hook itself, while Remove on another thread
  // waits until the dispatch ends.
  std::lock_guard lock(m_Lock);
  ++m_Depth;
  LRESULT result = 0;
  // By index: entries are only nulled, never moved, while a dispatch runs.
  for (std::size_t i = 0; i < m_Hooks.size() && result == 0; ++i) {
    if (CWindowHookBase* hook = m_Hooks[i]) result = hook->OnMessage(window, message, wParam, lParam);
  }
  if (--m_Depth == 0) CompactLocked();
  return result;
}

int CMessageHookList::Count() const {
  std::lock_guard lock(m_Lock);
  return static_cast<int>(std::count_if(m_Hooks.begin(), m_Hooks.end(), [](auto* h) { return h != nullptr; }));
}
