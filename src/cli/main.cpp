#include <span>
#include <string_view>

#include "cli/headless_run.h"
#include "platform/process.h"
#include "platform/program_entry.h"
#include "platform/standard_streams.h"

int ugf2sgf::platform::programMain(std::span<const std::string_view> arguments)
{
    return runHeadless(arguments, standardOutput(), standardError(), standardErrorIsTerminal());
}
