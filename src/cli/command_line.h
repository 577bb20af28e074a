#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ugf2sgf {

// What the runner was asked to do.
struct CommandLine {
    enum class Action { convert, showHelp, showVersion };
    Action action = Action::convert;
    std::string folder = ".";
    bool recursive = false;
    bool utf8 = false;
    std::optional<unsigned> jobs;  // none given: as many as there are processors
};

// A call the runner refuses, with what is wrong in it.
struct WrongCall {
    std::string problem;
};

inline constexpr unsigned mostJobs = 1024;

// Reads the runner's arguments, the program's name left out. Options and the folder come in any
// order, and "--" ends the options. Short options may be bundled ("-rj4"); the number of -j and
// --jobs is attached ("-j4", "--jobs=4") or the next argument. --help and --version answer at
// once, whatever follows them.
std::variant<CommandLine, WrongCall> parseCommandLine(std::span<const std::string_view> arguments);

}  // namespace ugf2sgf
