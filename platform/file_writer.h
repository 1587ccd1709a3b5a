// The one writer of whole files. A file is written as a temporary file beside
// it, synced, and renamed over it, then the folder is synced, so a crash or a
// kill at any moment leaves either the old or the new complete file. The
// temporary files carry one recognisable name, "NAME.zvn-tmp-PID-XXXXXX", so
// that those left by a killed process can be found and removed later.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zvn {

// Writes data over the native path; an existing file keeps its mode (a new
// one gets 0644 less the umask). 0 ok, 1 no temporary file could be made
// (also an empty path), 2 the write or the sync failed, 3 closing or
// renaming failed. On failure the old file is untouched and no temporary file
// stays behind.
int WriteFileReplacing(const std::string& path, const void* data, std::size_t size);

// True when a file name has the temporary form; pid then names the process
// that made it.
bool IsWriterTemporaryName(const std::string& fileName, long& pid);

// Removes the temporary files in a folder (not below it) whose process no
// longer runs; nothing else is touched. The number removed.
int RemoveStaleTemporaries(const std::string& folder);

// Moves a file that failed to load to "NAME.bad" (replacing an older one),
// so that the next write over NAME does not destroy what could still be
// recovered from it. The words to add to the error line, or empty when the
// file could not be moved.
std::string SetDamagedFileAside(const std::string& path);

}  // namespace zvn
