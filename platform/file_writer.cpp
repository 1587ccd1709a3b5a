/*
 * Replaces whole files through a temporary beside the target and clears up after writers that
 * died. WriteFileReplacing puts its process id into the temporary's name; RemoveStaleTemporaries
 * reads it back through IsWriterTemporaryName to learn whether that process still runs, so the two
 * must agree on the name's form. Successful renames and removals also forget the folder's cached
 * listing.
 */
#include "platform/file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_path.h"
#include "platform/sj.h"

namespace zvn {

namespace {

constexpr char kMarker[] = ".zvn-tmp-";

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    // write may take only part of the data, hence the loop; a result of 0 counts as failure, or it
    // could repeat forever.
    if (put <= 0) return false;
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself durable; a folder that cannot be opened or synced
// (some file systems refuse) does not undo a write that has happened.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int WriteFileReplacing(const std::string& path, const void* data, std::size_t size) {
  if (path.empty() || (!data && size > 0)) return path.empty() ? 1 : 2;
  std::string temp = path + kMarker + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return 1;
  struct stat old;
  // mkostemp creates the file with mode 0600, so the intended mode must be set explicitly.
  if (::stat(path.c_str(), &old) == 0) {
    ::fchmod(fd, old.st_mode & 07777);
  } else {
    // umask can only be read by setting it, so the old value is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0644 & ~mask);
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  if (!WriteAll(fd, static_cast<const std::uint8_t*>(data), size) || ::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(temp.c_str());
    return 2;
  }
  if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return 3;
  }
  SyncFolder(FolderOf(path));
  ForgetFolderListing(path);
  return 0;
}

bool IsWriterTemporaryName(const std::string& fileName, long& pid) {
  const std::size_t at = fileName.rfind(kMarker);
  if (at == std::string::npos || at == 0) return false;
  std::size_t i = at + sizeof kMarker - 1;
  const std::size_t digits = i;
  long value = 0;
  // Ten digits at most keep value within a 64-bit long; an eleventh then fails the test for "-".
  while (i < fileName.size() && fileName[i] >= '0' && fileName[i] <= '9' && i - digits < 10)
    value = value * 10 + (fileName[i++] - '0');
  // mkstemp's suffix is six characters from [A-Za-z0-9].
  if (i == digits || i >= fileName.size() || fileName[i] != '-' || fileName.size() - i - 1 != 6) return false;
  for (std::size_t k = i + 1; k < fileName.size(); ++k) {
    const char c = fileName[k];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  pid = value;
  // Zero is refused because kill would take it for the caller's own process group.
  return value > 0;
}

std::string SetDamagedFileAside(const std::string& path) {
  if (path.empty()) return "";
  const std::string aside = path + ".bad";
  if (::rename(path.c_str(), aside.c_str()) != 0) return "";
  ForgetFolderListing(path);
  return " 元のファイルは "_sj + aside + " に移しました."_sj;
}

int RemoveStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return 0;
  std::string base = folder;
  if (!base.empty() && base.back() != '/') base += '/';
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    long pid = 0;
    if (!IsWriterTemporaryName(entry->d_name, pid)) continue;
    // A process that runs (or one we may not signal) may still be writing.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
    const std::string path = base + entry->d_name;
    struct stat st;
    // lstat judges a symbolic link itself, not its target, so links are left alone.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  // ForgetFolderListing expects a file path and cuts it at the last slash, so "." stands in for a
  // file name.
  if (removed > 0) ForgetFolderListing(base + ".");
  return removed;
}

}  // namespace zvn
