#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "batch/batch_run.h"

namespace ugf2sgf {

// What the window program's arguments ask for:
// ugf2sgf [--utf8] [--choose-folder] [FOLDER | RECORD...].
struct WindowCall {
    enum class Action {
        openWindow,   // count and convert the records of a folder, or the records given, in the window
        showHelp,     // print the help and exit 0
        showVersion,  // print the version and exit 0
        wrongCall,    // print the problem and the usage on standard error and exit 2
    };
    Action action = Action::openWindow;
    std::vector<std::string> paths;  // FOLDER or RECORDs as given; the working folder without any
    bool chooseFolder = false;       // without any path, ask the desktop's folder chooser first
    // The folder of the program's own file, once the toolkit can tell it; empty: not known.
    // Started there without any path, where there are no records, it asks as chooseFolder does.
    std::string programFolder;
    BatchOptions options;
    std::string problem;  // for wrongCall: what was wrong, one line
};

// What the window opens on once its paths are checked: a folder, whose records it counts, or
// the records given, each converted into the SGF folder beside it.
struct WindowInputs {
    std::optional<std::string> folder;  // the folder given; none: the working or the chosen one
    std::vector<BatchRecord> records;   // the records given, in their order; empty with a folder
};

// Reads the arguments that follow the program's name, in order: the first --help (-h),
// --version or wrong option decides the call. "--" ends the options, so that a path may begin
// with "-". The paths are only checked by inputsOf.
WindowCall readWindowCall(std::span<const std::string_view> arguments);

// Checks the paths given: none, one folder, or records alone. A record is a regular file (or a
// link to one) whose name ends in ".ugf" in any letter case and is shorter than 200 bytes.
// Returns the inputs, or what is wrong with a path, one line.
std::variant<WindowInputs, std::string> inputsOf(const std::vector<std::string>& paths);

// Answers a call that needs no window: the help or the version on out, a wrong call or a path
// that is neither a folder nor a record on err. Returns the exit code then (1 when out cannot be
// written, with a line on err), or nothing when the window is to open.
std::optional<int> answerWithoutWindow(const WindowCall& call, std::ostream& out, std::ostream& err);

}  // namespace ugf2sgf
