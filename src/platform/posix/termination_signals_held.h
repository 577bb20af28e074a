#pragma once

#include <signal.h>

namespace ugf2sgf::platform {

// Holds SIGINT, SIGTERM and SIGHUP back from the calling thread while it lives: a file made under
// a temporary name and its TemporaryName, or its rename and the end of its TemporaryName, then
// happen as one step for a signal aimed at this thread.
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld();
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;
    ~TerminationSignalsHeld();

private:
    sigset_t previous_{};
};

}  // namespace ugf2sgf::platform
