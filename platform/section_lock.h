// The lock that guards every shared registry (applications, hook lists, the
// COM counts); re-entrant on one thread.
#pragma once

#include <mutex>

class CSectionLock {
 public:
  CSectionLock() = default;
  virtual ~CSectionLock() = default;
  CSectionLock(const CSectionLock&) = delete;
  CSectionLock& operator=(const CSectionLock&) = delete;

  void Enter() { m_Mutex.lock(); }
  void Leave() { m_Mutex.unlock(); }

 private:
  std::recursive_mutex m_Mutex;
};

namespace zvn {

// Holds a CSectionLock for one scope, so every return path leaves it.
class SectionGuard {
 public:
  explicit SectionGuard(CSectionLock& lock) : m_Lock(lock) { m_Lock.Enter(); }
  ~SectionGuard() { m_Lock.Leave(); }
  SectionGuard(const SectionGuard&) = delete;
  SectionGuard& operator=(const SectionGuard&) = delete;

 private:
  CSectionLock& m_Lock;
};

}  // namespace zvn
