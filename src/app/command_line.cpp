/*
 * Turns the window program's arguments into a WindowCall, checks its paths into one folder or a
 * list of records, and answers the calls that need no window. readWindowCall only tells options
 * from paths; inputsOf then decides what each path names; answerWithoutWindow prints the help or
 * the version, or reports a wrong call or a refused path, and returns no exit code only when the
 * window is to open. Paths cross between std::filesystem and std::string as UTF-8 bytes through
 * pathOf and utf8Of.
 */
#include "app/command_line.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "batch/file_table.h"
#include "platform/folder.h"
#include "platform/translation.h"

namespace ugf2sgf {
namespace {

namespace fs = std::filesystem;

// Paths are UTF-8 bytes here, as the program's arguments are read on every system; a narrow
// std::filesystem path would be taken in the ANSI code page on Windows.
fs::path pathOf(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string utf8Of(const fs::path& path)
{
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

constexpr std::string_view programName = "ugf2sgf";

// Kept in English here and looked up only when printed, through platform::translated in
// answerWithoutWindow.
constexpr const char* usage = platform::toTranslate(
    "Usage: ugf2sgf [--utf8] [--choose-folder] [FOLDER | RECORD.ugf...]\n");

constexpr const char* help = platform::toTranslate(
    "Opens a window that counts the UGF records in FOLDER (default: the working folder), or the\n"
    "records given; its button converts them all, each into an SGF file in the folder SGF beside\n"
    "it: FOLDER/NAME.ugf becomes FOLDER/SGF/NAME.sgf.\n"
    "\n"
    "  --utf8           write the SGF files in UTF-8, instead of the records' own bytes\n"
    "                   (code page 932)\n"
    "  --choose-folder  when nothing is given, ask for the folder in the desktop's folder\n"
    "                   chooser first; cancelling the chooser ends the program\n"
    "  -h, --help       print this help and exit\n"
    "  --version        print the version and exit\n"
    "\n"
    "Exit status: 0 when the window was closed (a failure of the conversion is shown in the\n"
    "window), or the help or the version was printed; 1 when standard output could not be\n"
    "written; 2 for a wrong call, or a path that is neither a folder nor a UGF record.\n");

WindowCall wrongCall(std::string problem)
{
    WindowCall call;
    call.action = WindowCall::Action::wrongCall;
    call.problem = std::move(problem);
    return call;
}

// The record a path names, or nothing when it names none.
std::optional<BatchRecord> recordAt(const std::string& path)
{
    const fs::path given = pathOf(path);
    std::string name = utf8Of(given.filename());
    std::error_code error;
    // The name is checked before the file system is asked; an error from is_regular_file counts as
    // not a file, and a name longer than longestRecordName is refused like one that does not
    // match.
    if (!matchesRecordPattern(name) || name.size() > longestRecordName || !fs::is_regular_file(given, error)) {
        return std::nullopt;
    }
    std::string folder = utf8Of(given.parent_path());
    // A bare name such as "game.ugf" has an empty parent path, so its folder becomes "." , the
    // working folder.
    return BatchRecord{folder.empty() ? std::string(".") : std::move(folder), std::move(name)};
}

}  // namespace

WindowCall readWindowCall(std::span<const std::string_view> arguments)
{
    WindowCall call;
    bool optionsEnded = false;
    for (const std::string_view argument : arguments) {
        // A lone "-" is a path, since options need two bytes or more; after "--" every argument,
        // "-x" included, is a path.
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.starts_with('-');
        if (!isOption) {
            call.paths.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // Returns at once, so later arguments are not read: "--help --bogus" prints the help.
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
            // Also ends the reading: paths after an unknown option are never collected.
            return wrongCall(platform::withValues(platform::translated("unknown option {option}"), {{"{option}", argument}}));
        }
    }
    return call;
}

std::variant<WindowInputs, std::string> inputsOf(const std::vector<std::string>& paths)
{
    WindowInputs inputs;
    // Each record by its whole path, so that one given twice, by whatever path, is taken once.
    std::set<std::string> recordsTaken;
    for (const std::string& path : paths) {
        // A folder as the runner takes one, what the platform opens as such; an empty path, which
        // the platform takes for the working folder, names none here.
        if (!path.empty() && platform::Folder(path).opened()) {
            // paths.size() counts every path given, so a folder beside any other path is refused
            // wherever it stands in the list.
            if (paths.size() > 1) {
                return platform::withValues(
                    platform::translated("a folder is given alone, without other folders or records: {path}"),
                    {{"{path}", path}});
            }
            inputs.folder = path;
        } else if (std::optional<BatchRecord> record = recordAt(path)) {
            std::error_code error;
            // The absolute, normalised path is the key: "a.ugf" and "./a.ugf" give one key and the
            // second is skipped; when absolute fails, the path as given is the key.
            const fs::path whole = fs::absolute(pathOf(path), error).lexically_normal();
            if (recordsTaken.insert(utf8Of(error ? pathOf(path) : whole)).second) {
                inputs.records.push_back(std::move(*record));
            }
        } else if (matchesRecordPattern(utf8Of(pathOf(path).filename()))) {
            return platform::withValues(platform::translated("not a UGF record: {path}"), {{"{path}", path}});
        } else {
            return platform::withValues(platform::translated("not a folder: {folder}"), {{"{folder}", path}});
        }
    }
    return inputs;
}

std::optional<int> answerWithoutWindow(const WindowCall& call, std::ostream& out, std::ostream& err)
{
    // Only the help and the version leave the switch and reach the flush below; the other actions
    // return inside it.
    switch (call.action) {
    case WindowCall::Action::showHelp:
        out << platform::translated(usage) << platform::translated(help);
        break;
    case WindowCall::Action::showVersion:
        out << programName << ' ' << UGF2SGF_VERSION << '\n';
        break;
    case WindowCall::Action::wrongCall:
        err << programName << ": " << call.problem << '\n' << platform::translated(usage);
        return 2;
    case WindowCall::Action::openWindow: {
        const auto inputs = inputsOf(call.paths);
        if (const auto* problem = std::get_if<std::string>(&inputs)) {
            err << programName << ": " << *problem << '\n';
            return 2;
        }
        return std::nullopt;
    }
    }
    // A full disk or a closed pipe behind standard output shows only when it is flushed.
    if (!out.flush()) {
        // std::endl flushes err, so the line is out before the exit code is returned.
        err << programName << ": " << platform::translated("cannot write to standard output") << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace ugf2sgf
