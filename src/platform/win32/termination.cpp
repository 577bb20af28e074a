#include "platform/termination.h"

#include <windows.h>

#include "platform/win32/temporary_name.h"

namespace ugf2sgf::platform {
namespace {

BOOL WINAPI removeTemporariesAndEnd(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: break;
    default: return FALSE;
    }
    removeEveryTemporaryForGood();
    // As the system's own handler would end it.
    ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

// The console's Ctrl+C, Ctrl+Break and close take the place of POSIX's termination signals: the
// handler, which the system runs on a thread of its own, removes the temporary files of the saves
// under way and ends the process.
void takeOverTerminationSignals()
{
    ::SetConsoleCtrlHandler(removeTemporariesAndEnd, TRUE);
}

}  // namespace ugf2sgf::platform
