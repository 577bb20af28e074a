#pragma once

// What the process runs on: the processors it may use and where its standard error goes.
namespace ugf2sgf::platform {

// The processors this process may run on (its CPU affinity, as taskset or a container sets it),
// at least 1.
unsigned processorsAvailable();

// True when standard error is a terminal (a console on Windows), where a line may be redrawn in
// place.
bool standardErrorIsTerminal();

// The width in columns of the terminal that standard error is, as it is now (its window may be
// resized during a run), or 0 when it is not known.
unsigned standardErrorColumns();

// True when the terminal of standard error takes control sequences: not a "dumb" one (TERM), and
// on Windows a console that interprets them.
bool standardErrorTakesControlSequences();

}  // namespace ugf2sgf::platform
