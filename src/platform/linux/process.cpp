/*
 * Reports the processors this process may run on and what standard error is: a terminal or not,
 * how wide, whether it takes control sequences.
 */
#include "platform/process.h"

#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace ugf2sgf::platform {

unsigned processorsAvailable()
{
    cpu_set_t processors;
    CPU_ZERO(&processors);
    // The affinity mask may allow fewer processors than the machine has; either count is raised to
    // at least one.
    if (::sched_getaffinity(0, sizeof processors, &processors) == 0) {
        return static_cast<unsigned>(std::max(CPU_COUNT(&processors), 1));
    }
    return std::max(std::thread::hardware_concurrency(), 1U);
}

bool standardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

unsigned standardErrorColumns()
{
    winsize size{};
    // Zero when standard error gives no window size, as a pipe or file does.
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0U;
}

bool standardErrorTakesControlSequences()
{
    const char* const terminal = std::getenv("TERM");
    return terminal != nullptr && *terminal != '\0' && std::string_view(terminal) != "dumb";
}

}  // namespace ugf2sgf::platform
