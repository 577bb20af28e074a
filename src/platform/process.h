#pragma once

// What the process runs on: the processors it may use and where its standard error goes.
namespace ugf2sgf::platform {

// The processors this process may run on (its CPU affinity, as taskset or a container sets it),
// at least 1.
unsigned processorsAvailable();

// True when standard error is a terminal (a console on Windows), where a line may be redrawn in
// place.
bool standardErrorIsTerminal();

}  // namespace ugf2sgf::platform
