/*
 * Answers questions about the process: how many processors its threads may run on, whether
 * standard error is a console, how wide that console is, and whether it reads escape sequences.
 */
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
        // The mask has one bit per processor the process may use, so 0b1011 gives 3.
        return static_cast<unsigned>(std::popcount(static_cast<unsigned long long>(processMask)));
    }
    const unsigned reported = std::thread::hardware_concurrency();
    // hardware_concurrency may report 0 when it cannot tell, so at least 1 is returned.
    return reported > 0 ? reported : 1U;
}

bool standardErrorIsTerminal()
{
    DWORD mode = 0;
    // GetConsoleMode fails for a pipe or a file, so only a console counts.
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

unsigned standardErrorColumns()
{
    CONSOLE_SCREEN_BUFFER_INFO console{};
    if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_ERROR_HANDLE), &console) == 0) {
        return 0;
    }
    // The visible window's bounds are inclusive: Left 0 and Right 119 give 120 columns. A result
    // of 0 means standard error is not a console.
    return static_cast<unsigned>(console.srWindow.Right - console.srWindow.Left + 1);
}

bool standardErrorTakesControlSequences()
{
    // Standard error's stream asks the console to interpret them; an older console refuses.
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0
        && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace ugf2sgf::platform
