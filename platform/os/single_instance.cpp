/*
 * Lets one process at a time hold a lock tied to the program's path. The path becomes a lock file
 * name, Open takes an flock on that file and notes its pid there, and the guard keeps the
 * descriptor for its lifetime. The kernel drops the lock when the process ends, even by a crash,
 * so a file left behind blocks nobody.
 */
#include "platform/os/single_instance.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr std::size_t kNameMax = 255;

std::string LockFolder() {
  for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* v = getenv(var);
    if (v && *v == '/' && access(v, W_OK) == 0) return v;
  }
  return "/tmp";
}

std::uint64_t Fnv1a(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

}  // namespace

namespace zvn {

std::string SingleInstanceLockPath(const std::string& programPath) {
  std::string folder = ".", file = programPath;
  std::size_t slash = programPath.rfind('/');
  if (slash != std::string::npos) {
    folder = slash == 0 ? "/" : programPath.substr(0, slash);
    file = programPath.substr(slash + 1);
  }
  char real[PATH_MAX];
  // Resolves links in the folder, so that different routes to the same program give one lock.
  std::string full = (realpath(folder.c_str(), real) ? std::string(real) : folder);
  if (full.empty() || full.back() != '/') full += '/';
  full += file;
  std::string name;
  for (char c : full) name += (c == '/') ? '+' : c;
  // /opt/game/run becomes zvn+opt+game+run.lock.
  name = "zvn" + name + ".lock";
  if (name.size() > kNameMax) {
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(full)));
    name = "zvn+" + std::string(hash) + ".lock";
  }
  return LockFolder() + "/" + name;
}

}  // namespace zvn

int CNamedMutex::Open(const std::string& name) {
  // Without this, opening the same name again would meet this object's own lock and return 1.
  Close();
  // O_CLOEXEC keeps programs started from here from inheriting the descriptor and, with it, the
  // lock.
  int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  m_HolderPid = 0;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, as pread and close may change errno.
    int err = errno;
    char text[24] = {};
    if (err == EWOULDBLOCK && pread(fd, text, sizeof text - 1, 0) > 0) m_HolderPid = std::strtol(text, nullptr, 10);
    close(fd);
    return err == EWOULDBLOCK ? 1 : 0;
  }
  // The holder's pid, for the message of a second start (one that cannot
  // be written leaves the lock as good; the message then names no process).
  const std::string pid = std::to_string(getpid()) + "\n";
  // Emptied first, so a short pid leaves no digits of a longer one behind.
  const bool noted = ftruncate(fd, 0) == 0 && pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
  static_cast<void>(noted);
  m_Fd = fd;
  return 0;
}

void CNamedMutex::Close() {
  if (m_Fd < 0) return;
  close(m_Fd);  // releases the lock
  m_Fd = -1;
}

CSingleInstanceGuard::CSingleInstanceGuard(const std::string& programPath) {
  m_First = m_Mutex.Open(zvn::SingleInstanceLockPath(programPath)) == 0;
}
