#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "cli/progress_line.h"

namespace ugf2sgf {

// The headless runner: converts the records of the working directory, or of the folder given,
// with the same batch as the window's button; with -r those of the whole tree below it, on as
// many threads as -j says, going on past failures. Its messages go to err with the control bytes
// of names shown as "\xNN"; on a terminal (errTerminal, its shape) err also shows the progress
// of a -r run. Returns the process's exit code: 0 when every record was converted, 1 when a record or a
// folder failed, a record was passed over or out could not be written, 2 for a wrong call.
int runHeadless(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                std::optional<TerminalShape> errTerminal = std::nullopt);

}  // namespace ugf2sgf
