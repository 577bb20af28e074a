#include "platform/process.h"

#include <windows.h>

#include <bit>
#include <thread>

namespace ugf2sgf::platform {

unsigned processorsAvailable()
{
    DWORD_PTR processMask = 0;
    DWORD_PTR systemMask = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &processMask, &systemMask) && processMask != 0) {
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(processMask)));
    }
    const unsigned reported = std::thread::hardware_concurrency();
    return reported > 0 ? reported : 1U;
}

bool standardErrorIsTerminal()
{
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace ugf2sgf::platform
