#pragma once

#include <string>
#include <string_view>

// Commands suggested to the user, written so that they run as shown when pasted into this
// system's shell: the POSIX shell on Linux, cmd.exe on Windows.
namespace ugf2sgf::platform {

// One word of a command line, quoted where the shell would take it apart or act on it: POSIX
// single quotes on Linux, cmd.exe double quotes on Windows (with its % and the program's own
// reading of backslashes before a quote taken care of). Nothing in it is run or expanded.
std::string shellWord(std::string_view word);

// The headless runner as the shell starts it: "ugf2sgf-cli", found on the path, on Linux; on
// Windows the full path of ugf2sgf-cli.exe in the running program's folder, quoted.
std::string runnerCommand();

// The call of the headless runner that converts every record of the folder and of the folders
// below it, as the shell takes it; a folder that starts with "-" comes after "--".
std::string treeRunCommand(std::string_view folder);

}  // namespace ugf2sgf::platform
