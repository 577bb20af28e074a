#pragma once

// The end of the process by SIGINT, SIGTERM or SIGHUP, taken in one place.
namespace ugf2sgf::platform {

// Takes SIGINT, SIGTERM and SIGHUP over for the whole process: they are held back from the
// calling thread, and so from every thread it starts afterwards, and one thread of their own
// waits for them. When one comes, that thread waits for the save that is making, renaming or
// removing a hidden name of its file (see file_io.h), removes every hidden name still there and
// ends the process by the same signal, as if it had not been caught; a run that finishes while
// such a signal is on its way still ends by it, never as a success. A signal the process
// ignores or handles itself is left so. Called once, by a program's entry, before it starts any
// other thread; a program that does not call it is ended by these signals as the system ends it,
// and what its saves leave is removed by a later run (leftover_saves.h).
void takeOverTerminationSignals();

}  // namespace ugf2sgf::platform
