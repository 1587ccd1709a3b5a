#include "platform/stop_signal.h"

#include <signal.h>

#include <initializer_list>

namespace zvn {

namespace {

volatile sig_atomic_t g_StopRequested = 0;

// Only async-signal-safe calls here: signal and raise.
void OnStopSignal(int number) {
  if (g_StopRequested) {
    ::signal(number, SIG_DFL);
    ::raise(number);
    return;
  }
  g_StopRequested = 1;
}

}  // namespace

void InstallStopSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // Restarted calls: a read or a wait in progress goes on, the flag is seen
  // at the next frame.
  action.sa_flags = SA_RESTART;
  for (int number : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(number, &action, nullptr);
}

bool StopRequested() { return g_StopRequested != 0; }

}  // namespace zvn
