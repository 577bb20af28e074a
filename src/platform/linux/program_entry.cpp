#include "platform/program_entry.h"

#include <string_view>
#include <vector>

// Passes the arguments after the program's own name to programMain, whose result is the exit
// status.
int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return ugf2sgf::platform::programMain(arguments);
}
