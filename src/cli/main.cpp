#include <iostream>
#include <string_view>
#include <vector>

#include "cli/headless_run.h"
#include "platform/process.h"
#include "platform/termination.h"
#include "platform/translation.h"

int main(int argc, char** argv)
{
    // First, before any thread starts: every thread then holds the signals back for the one
    // that removes the saves' hidden names when they come.
    ugf2sgf::platform::takeOverTerminationSignals();
    ugf2sgf::platform::useMessageCatalogue();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return ugf2sgf::runHeadless(arguments, std::cout, std::cerr, ugf2sgf::platform::standardErrorIsTerminal());
}
