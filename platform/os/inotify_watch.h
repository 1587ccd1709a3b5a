// The folder watch of Linux: one inotify instance, read without blocking.
#pragma once

#include <memory>

#include "platform/folder_watch.h"

namespace zvn {

class InotifyWatch : public FolderWatch {
 public:
  // Null when inotify is not available (no more instances may be made).
  static std::unique_ptr<InotifyWatch> Open();
  ~InotifyWatch() override;
  InotifyWatch(const InotifyWatch&) = delete;
  InotifyWatch& operator=(const InotifyWatch&) = delete;

  int Add(const std::string& path) override;
  bool Changed(const std::function<bool(int watch, std::string_view name)>& concerns) override;

 private:
  explicit InotifyWatch(int fd) : m_Fd(fd) {}
  int m_Fd;
};

}  // namespace zvn
