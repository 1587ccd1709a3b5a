// The single-instance rule: an exclusive flock on a lock file named after
// the program, held for the life of the process.
#pragma once

#include <string>

class CNamedMutex {
 public:
  CNamedMutex() = default;
  virtual ~CNamedMutex() { Close(); }
  CNamedMutex(const CNamedMutex&) = delete;
  CNamedMutex& operator=(const CNamedMutex&) = delete;

  // 1 when another holder has it already, else 0 (held, or no lock could be
  // made at all: then nothing stops a second instance).
  int Open(const std::string& name);
  void Close();
  bool IsHeld() const { return m_Fd >= 0; }
  // After Open gave 1: the pid the holder wrote into the lock file, or 0.
  long HolderPid() const { return m_HolderPid; }

 private:
  int m_Fd = -1;
  long m_HolderPid = 0;
};

class CSingleInstanceGuard {
 public:
  // programPath: the program file as given on the command line.
  explicit CSingleInstanceGuard(const std::string& programPath);
  bool IsFirstInstance() const { return m_First; }
  // The pid of the running instance when this one is not the first (0 unknown).
  long RunningPid() const { return m_Mutex.HolderPid(); }

 private:
  CNamedMutex m_Mutex;
  bool m_First = true;
};

namespace zvn {

// The lock file for a program: in $XDG_RUNTIME_DIR (else the temporary
// folder), named after the real path of its folder plus its file name with
// every "/" made "+", hashed when too long for a file name.
std::string SingleInstanceLockPath(const std::string& programPath);

}  // namespace zvn
