#include "platform/cpu.h"

#include <atomic>

namespace {

// The MMX semantics are the ones every x86-64 processor has; other machines
// run the same scalar code so that they show the same pictures.
constexpr int kMachineLevel = 4;
std::atomic<int> g_Forced{0};

}  // namespace

int GetCpuLevel() {
  int forced = g_Forced.load(std::memory_order_relaxed);
  return forced != 0 ? forced : kMachineLevel;
}

void ForceCpuLevel(int level) { g_Forced.store(level, std::memory_order_relaxed); }
