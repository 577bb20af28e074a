#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "batch/batch_run.h"

namespace ugf2sgf {

// What the window program's arguments ask for: ugf2sgf [--utf8] [--choose-folder] [FOLDER].
struct WindowCall {
    enum class Action {
        openWindow,   // count and convert the records of a folder in the window
        showHelp,     // print the help and exit 0
        showVersion,  // print the version and exit 0
        wrongCall,    // print the problem and the usage on standard error and exit 2
    };
    Action action = Action::openWindow;
    std::optional<std::string> folder;  // FOLDER as given; the working folder without it
    bool chooseFolder = false;          // without FOLDER, ask the desktop's folder chooser first
    BatchOptions options;
    std::string problem;  // for wrongCall: what was wrong, one line
};

// Reads the arguments that follow the program's name, in order: the first --help, --version or
// wrong argument decides the call. "--" ends the options, so that a FOLDER may begin with "-".
WindowCall readWindowCall(std::span<const std::string_view> arguments);

// Answers a call that needs no window: the help or the version on out, a wrong call or a FOLDER
// that is not a folder on err. Returns the exit code then, or nothing when the window is to open.
std::optional<int> answerWithoutWindow(const WindowCall& call, std::ostream& out, std::ostream& err);

}  // namespace ugf2sgf
