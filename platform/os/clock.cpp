#include "platform/os/clock.h"

#include <time.h>

#include <cerrno>

namespace {

ZSystemClock g_SystemClock;
std::atomic<ZClock*> g_Clock{&g_SystemClock};
int g_PeriodCount = 0;

}  // namespace

std::uint32_t ZSystemClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u);
}

void ZSystemClock::Sleep(std::uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

ZClock& Clock() { return *g_Clock.load(); }
void SetClock(ZClock* clock) { g_Clock.store(clock ? clock : &g_SystemClock); }

std::uint32_t GetTime() { return Clock().Now(); }

int BeginTimerPeriod() {
  ++g_PeriodCount;
  return 1;
}

void EndTimerPeriod() { --g_PeriodCount; }

int GetTimerPeriodCount() { return g_PeriodCount; }
