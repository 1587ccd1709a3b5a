// SIGTERM, SIGINT and SIGHUP ask the program to stop the way closing its
// window does: the handler only sets a flag, the frame loop ends at the next
// frame and the normal shutdown writes what it writes. A second such signal
// ends the process at once with the signal's own default action.
#pragma once

namespace zvn {

void InstallStopSignalHandlers();
bool StopRequested();

}  // namespace zvn
