// The millisecond clock and sleep of the program, the timer-resolution
// reference count and the millisecond stopwatch. Every reader of time goes
// through Clock(), so a headless run can use a virtual clock.
#pragma once

#include <atomic>
#include <cstdint>

class ZClock {
 public:
  virtual ~ZClock() = default;
  // Milliseconds on a steady clock; wraps like a 32-bit tick count.
  virtual std::uint32_t Now() = 0;
  virtual void Sleep(std::uint32_t ms) = 0;
};

// CLOCK_MONOTONIC and nanosleep.
class ZSystemClock : public ZClock {
 public:
  std::uint32_t Now() override;
  void Sleep(std::uint32_t ms) override;
};

// Time that moves only when slept on or advanced: thousands of frames run
// in a second and every wait is exact.
class ZVirtualClock : public ZClock {
 public:
  explicit ZVirtualClock(std::uint32_t start = 0) : m_Now(start) {}
  std::uint32_t Now() override { return m_Now.load(); }
  void Sleep(std::uint32_t ms) override { m_Now += ms; }
  void Advance(std::uint32_t ms) { m_Now += ms; }

 private:
  std::atomic<std::uint32_t> m_Now;
};

ZClock& Clock();
// nullptr restores the system clock.
void SetClock(ZClock* clock);

// The program's millisecond clock reading.
std::uint32_t GetTime();

// The monotonic clock is always fine-grained here, so the period is 1 ms and
// nothing needs raising; the count is kept for its callers' symmetry.
int BeginTimerPeriod();
void EndTimerPeriod();
int GetTimerPeriodCount();

class CStopwatch {
 public:
  CStopwatch() { Reset(); }
  virtual ~CStopwatch() = default;
  void Reset() { m_Start = ::GetTime(); }
  std::uint32_t GetTime() const { return ::GetTime() - m_Start; }

 private:
  std::uint32_t m_Start = 0;
};
