// Notices of changes to folders and files, read without waiting; the file
// layer keeps answers about names only while none concerns them. The
// program's watch is the operating system's (platform/os/inotify_watch.h);
// tests put their own in its place.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zvn {

class FolderWatch {
 public:
  virtual ~FolderWatch() = default;
  // Watches the entries of a folder, or a file itself, following symbolic
  // links: the watch's number (one thing watched twice keeps its number), or
  // -1 with errno saying why (ENOENT or ENOTDIR: there is no such thing;
  // EREMOTE: on a file system changed where no notice reaches us).
  virtual int Add(const std::string& path) = 0;
  // Reads every pending notice and asks concerns about each (the watch's
  // number and the entry's name, empty for the watched thing itself). True
  // when one concerned, or notices were lost.
  virtual bool Changed(const std::function<bool(int watch, std::string_view name)>& concerns) = 0;
};

}  // namespace zvn
