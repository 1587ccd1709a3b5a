/*
 * Starts a child with posix_spawnp and reaps it, on the calling thread or on a detached one.
 */
#include "platform/external_program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace {

void AwaitChild(pid_t pid) {
  int status = 0;
  // A signal can interrupt waitpid while the child still runs, so EINTR waits again; other errors
  // give up.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

int RunExternalProgram(const std::vector<std::string>& arguments, bool wait) {
  if (arguments.empty() || arguments[0].empty()) return 1;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // These pointers borrow the caller's strings, which stay alive throughout the spawn call.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return 1;
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return 1;
  if (wait)
    AwaitChild(pid);
  else
    std::thread(AwaitChild, pid).detach();
  return 0;
}
