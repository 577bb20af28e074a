#include <iostream>
#include <string_view>
#include <vector>

#include "cli/headless_run.h"
#include "platform/process.h"
#include "platform/translation.h"

int main(int argc, char** argv)
{
    ugf2sgf::platform::useMessageCatalogue();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return ugf2sgf::runHeadless(arguments, std::cout, std::cerr, ugf2sgf::platform::standardErrorIsTerminal());
}
