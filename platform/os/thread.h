// A thread object: its body runs on a thread of its own or on the caller's,
// with a valid flag that asks the body to stop and an auto-reset event that
// wakes its waits.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class CThreadBase {
 public:
  CThreadBase() = default;
  virtual ~CThreadBase();
  CThreadBase(const CThreadBase&) = delete;
  CThreadBase& operator=(const CThreadBase&) = delete;

  virtual int ThreadProc() = 0;
  // 0 started, 1 when no thread could be started.
  virtual int StartThread();
  // 0 stopped (or none), 1 the wait failed, 2 called on the thread itself.
  virtual int StopThread();
  virtual int RunInCurrentThread();
  bool IsThreadStarted() const { return m_Started.load(); }
  bool IsThreadValid() const { return m_Valid.load(); }
  virtual void InvalidateThread();
  // -1 without event, 0 timed out, 1 signalled.
  int WaitSignal(std::uint32_t ms);

 protected:
  // Not virtual: the object may already be going away when its body's
  // thread runs them, so they must not depend on the most derived type.
  bool OnThreadStart();
  void OnThreadEnd();
  void SetThreadValid(bool valid) { m_Valid.store(valid); }

 private:
  static void Entry(CThreadBase* self);
  void Signal();

  std::atomic<bool> m_Started{false};
  std::atomic<bool> m_Valid{false};
  std::thread m_Thread;  // not joinable: no thread runs
  // The running thread's id, known before its body starts, so that the body
  // can tell itself apart without touching m_Thread.
  std::atomic<std::thread::id> m_ThreadId{};
  std::mutex m_StartLock;

  std::mutex m_EventLock;
  std::condition_variable m_Event;
  bool m_HasEvent = false;
  bool m_Signalled = false;
};
