/*
 * Runs ThreadProc on its own thread, between OnThreadStart and OnThreadEnd, with an auto-reset
 * event to wake it. Stopping is cooperative: StopThread clears the valid flag, signals and then
 * joins, so the body has to notice one of them and return.
 */
#include "platform/os/thread.h"

#include <chrono>
#include <system_error>

CThreadBase::~CThreadBase() {
  if (m_ThreadId.load() == std::this_thread::get_id()) {
    if (m_Thread.joinable()) m_Thread.detach();  // deleted by its own body: nobody is left to wait
    return;
  }
  StopThread();
}

void CThreadBase::Entry(CThreadBase* self) {
  self->OnThreadStart();
  self->ThreadProc();
  self->OnThreadEnd();
}

int CThreadBase::StartThread() {
  // Assigning over a joinable std::thread would end the program, so an earlier run is joined
  // first.
  StopThread();
  std::lock_guard started(m_StartLock);
  try {
    m_Thread = std::thread([this] {
      { std::lock_guard wait(m_StartLock); }  // until the handle and the id are stored
      Entry(this);
    });
  } catch (const std::system_error&) {
    return 1;
  }
  m_ThreadId.store(m_Thread.get_id());
  return 0;
}

int CThreadBase::StopThread() {
  InvalidateThread();
  // A thread cannot join itself; 2 means it has only been told to end.
  if (m_ThreadId.load() == std::this_thread::get_id()) return 2;
  if (!m_Thread.joinable()) return 0;
  try {
    m_Thread.join();
  } catch (const std::system_error&) {
    return 1;
  }
  // The system may reuse an id, so the old one must not linger.
  m_ThreadId.store(std::thread::id());
  return 0;
}

int CThreadBase::RunInCurrentThread() {
  Entry(this);
  return 0;
}

void CThreadBase::InvalidateThread() {
  m_Valid.store(false);
  Signal();
}

void CThreadBase::Signal() {
  {
    std::lock_guard lock(m_EventLock);
    if (!m_HasEvent) return;
    m_Signalled = true;
  }
  m_Event.notify_all();
}

// Gives 1 for a signal, 0 for a timeout and -1 without an event. A signal sent before the wait is
// kept, and several count as one.
int CThreadBase::WaitSignal(std::uint32_t ms) {
  std::unique_lock lock(m_EventLock);
  if (!m_HasEvent) return -1;
  if (!m_Event.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_Signalled; })) return 0;
  m_Signalled = false;  // auto-reset
  return 1;
}

bool CThreadBase::OnThreadStart() {
  OnThreadEnd();
  {
    std::lock_guard lock(m_EventLock);
    m_HasEvent = true;
    m_Signalled = false;
  }
  m_Started.store(true);
  m_Valid.store(true);
  return true;
}

void CThreadBase::OnThreadEnd() {
  {
    std::lock_guard lock(m_EventLock);
    m_HasEvent = false;
    m_Signalled = false;
  }
  m_Started.store(false);
}
