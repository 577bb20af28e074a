#pragma once

#include <windows.h>

#include <system_error>

namespace ugf2sgf::platform {

// The system's reason for a failure as an error code. The reasons that POSIX names too (a missing
// file, no permission, a full disk, a folder in a file's way…) are given as the standard ones, so
// that the runner says them in the same words on either system; the rest keep the system's own
// code and its own message.
std::error_code systemError(DWORD code);

// The reason of the calling thread's last failed call.
inline std::error_code lastError()
{
    return systemError(::GetLastError());
}

}  // namespace ugf2sgf::platform
