#pragma once

#include <ostream>
#include <span>
#include <string_view>

namespace ugf2sgf {

// The headless runner: scans the working directory, or the folder given as the only argument,
// and runs the same batch as the window's button. Returns the process's exit code: 0 when every
// record was converted, 1 after a failure (its message and "." on err), 2 for a wrong call.
int runHeadless(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err);

}  // namespace ugf2sgf
