#include "platform/standard_streams.h"

#include <signal.h>

#include <iostream>

namespace ugf2sgf::platform {

std::ostream& standardOutput()
{
    return std::cout;
}

std::ostream& standardError()
{
    return std::cerr;
}

void failWritesToClosedPipes()
{
    // Ignored, SIGPIPE leaves the write to fail with EPIPE, which the stream reports.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace ugf2sgf::platform
