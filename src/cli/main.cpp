#include <optional>
#include <ostream>
#include <span>
#include <string_view>

#include "cli/headless_run.h"
#include "platform/process.h"
#include "platform/program_entry.h"
#include "platform/standard_streams.h"
#include "platform/termination.h"
#include "platform/translation.h"

int ugf2sgf::platform::programMain(std::span<const std::string_view> arguments)
{
    // First, before any thread starts: every thread then holds the signals back for the one
    // that removes the saves' hidden names when they come.
    platform::takeOverTerminationSignals();
    platform::failWritesToClosedPipes();
    platform::useMessageCatalogue();
    // Made first: on Windows, making it asks the console to interpret control sequences.
    std::ostream& err = standardError();
    std::optional<TerminalShape> errTerminal;
    if (standardErrorIsTerminal()) {
        errTerminal = TerminalShape{.columns = standardErrorColumns,
                                    .takesControlSequences = standardErrorTakesControlSequences()};
    }
    return runHeadless(arguments, standardOutput(), err, errTerminal);
}
