/*
 * Reports how many processors the process may use and whether standard error is a terminal.
 */
#include "platform/process.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

namespace ugf2sgf::platform {

unsigned processorsAvailable()
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    if (::sched_getaffinity(0, sizeof processors, &processors) == 0) {
        return static_cast<unsigned>(std::max(CPU_COUNT(&processors), 1));
    }
    // The affinity could not be read, so the hardware count is used instead, raised to 1 because
    // it may be 0.
    return std::max(std::thread::hardware_concurrency(), 1U);
}

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

}  // namespace ugf2sgf::platform
