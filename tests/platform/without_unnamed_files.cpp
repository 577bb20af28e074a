#include "without_unnamed_files.h"

#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>

namespace {

std::atomic<bool> refusingUnnamedFiles{false};

}  // namespace

extern "C" int __real_openat(int folder, const char* path, int flags, ...);

// Every openat() of the test program comes here: an unnamed file is refused while the switch is
// on, with the error of a file system that has none; everything else goes to the system's call.
extern "C" int __wrap_openat(int folder, const char* path, int flags, ...)
{
    mode_t mode = 0;
    if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, mode_t);
        va_end(rest);
    }
    if ((flags & O_TMPFILE) == O_TMPFILE && refusingUnnamedFiles.load(std::memory_order_relaxed)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return __real_openat(folder, path, flags, mode);
}

namespace ugf2sgf::testing {

void actAsWithoutUnnamedFiles(bool on)
{
    refusingUnnamedFiles.store(on, std::memory_order_relaxed);
}

}  // namespace ugf2sgf::testing
