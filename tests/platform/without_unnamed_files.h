#pragma once

namespace ugf2sgf::testing {

// On: the system refuses to make unnamed files (O_TMPFILE) as a file system without them does, so
// that a save takes its hidden named file. The platform's tests link openat() through this
// (-Wl,--wrap=openat); the programs hold no such switch.
void actAsWithoutUnnamedFiles(bool on);

}  // namespace ugf2sgf::testing
