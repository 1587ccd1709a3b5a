#include "platform/os/inotify_watch.h"

#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace zvn {

namespace {

// Everything that can change what a stat() or a read of an entry finds;
// opening and reading are left out, so the file layer's own reads are quiet.
constexpr std::uint32_t kChanges = IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE | IN_DELETE_SELF |
                                   IN_MODIFY | IN_MOVE_SELF | IN_MOVED_FROM | IN_MOVED_TO;

// File systems that other machines or processes can change without the
// kernel seeing it: inotify reports only what is done through this kernel.
bool IsChangedUnseen(const std::string& path) {
  struct statfs fs;
  if (statfs(path.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case CODA_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<InotifyWatch> InotifyWatch::Open() {
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::unique_ptr<InotifyWatch>(new InotifyWatch(fd));
}

InotifyWatch::~InotifyWatch() { ::close(m_Fd); }

int InotifyWatch::Add(const std::string& path) {
  // Refused there, so the file layer asks the file system every time.
  if (IsChangedUnseen(path)) {
    errno = EREMOTE;
    return -1;
  }
  return inotify_add_watch(m_Fd, path.c_str(), kChanges);
}

bool InotifyWatch::Changed(const std::function<bool(int watch, std::string_view name)>& concerns) {
  alignas(inotify_event) char buffer[4096];
  bool changed = false;
  for (;;) {
    ssize_t got = ::read(m_Fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // EAGAIN: nothing more is pending. Any other failure may have lost notices.
    if (got < 0) return changed || errno != EAGAIN;
    if (got == 0) return true;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (changed) continue;
      std::string_view name(event->name, event->len > 0 ? strnlen(event->name, event->len) : 0);
      changed = (event->mask & IN_Q_OVERFLOW) || concerns(event->wd, name);
    }
  }
}

}  // namespace zvn
