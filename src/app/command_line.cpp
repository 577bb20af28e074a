#include "app/command_line.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace ugf2sgf {
namespace {

constexpr std::string_view programName = "ugf2sgf";

constexpr std::string_view usage = "Usage: ugf2sgf [--utf8] [--choose-folder] [FOLDER]\n";

constexpr std::string_view help =
    "Opens a window that counts the UGF records in FOLDER (default: the working folder); its\n"
    "button converts them all into FOLDER/SGF, one SGF file per record.\n"
    "\n"
    "  --utf8           write the SGF files in UTF-8, instead of the records' own bytes\n"
    "  --choose-folder  when no FOLDER is given, ask for it in the desktop's folder chooser\n"
    "                   first; cancelling the chooser ends the program\n"
    "  --help           print this help and exit\n"
    "  --version        print the version and exit\n";

WindowCall wrongCall(std::string problem)
{
    WindowCall call;
    call.action = WindowCall::Action::wrongCall;
    call.problem = std::move(problem);
    return call;
}

}  // namespace

WindowCall readWindowCall(std::span<const std::string_view> arguments)
{
    WindowCall call;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.starts_with('-');
        if (!isOption) {
            if (call.folder) {
                return wrongCall("more than one folder given");
            }
            call.folder = std::string(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help") {
            call.action = WindowCall::Action::showHelp;
            return call;
        } else if (argument == "--version") {
            call.action = WindowCall::Action::showVersion;
            return call;
        } else if (argument == "--utf8") {
            call.options.encoding = OutputEncoding::utf8;
        } else if (argument == "--choose-folder") {
            call.chooseFolder = true;
        } else {
            return wrongCall("unknown option " + std::string(argument));
        }
    }
    return call;
}

std::optional<int> answerWithoutWindow(const WindowCall& call, std::ostream& out, std::ostream& err)
{
    switch (call.action) {
    case WindowCall::Action::showHelp:
        out << usage << help;
        return 0;
    case WindowCall::Action::showVersion:
        out << programName << ' ' << UGF2SGF_VERSION << '\n';
        return 0;
    case WindowCall::Action::wrongCall:
        err << programName << ": " << call.problem << '\n' << usage;
        return 2;
    case WindowCall::Action::openWindow:
        break;
    }
    if (std::error_code error; call.folder && !std::filesystem::is_directory(*call.folder, error)) {
        err << programName << ": not a folder: " << *call.folder << '\n';
        return 2;
    }
    return std::nullopt;
}

}  // namespace ugf2sgf
