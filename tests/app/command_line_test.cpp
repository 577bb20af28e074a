/*
 * Tests how the command line becomes a WindowCall, and what answerWithoutWindow and inputsOf then
 * do with it. A table of argument rows pins the action, paths, folder flag and encoding that
 * readWindowCall gives. Answer runs the reading and the answer together and catches both output
 * streams. The path checks look at real files, so those tests build them in a temporary folder and
 * name them by relative paths. Those paths work because the current folder is that temporary
 * folder while it lives, as the absolute path in the last test shows.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

using Action = WindowCall::Action;

// One row: the arguments given, then the action, paths, folder-choice flag and output encoding
// that reading them must give.
struct CallCase {
    std::vector<std::string_view> arguments;
    Action action;
    std::vector<std::string> paths;
    bool chooseFolder;
    OutputEncoding encoding;
};

class ReadWindowCall : public ::testing::TestWithParam<CallCase> {};

// Besides its row, every call must leave goOnPastFailure off. It must also carry a problem text
// exactly when the action is wrongCall, and never otherwise.
TEST_P(ReadWindowCall, TakesEachArgumentForWhatItIs)
{
    const CallCase& expected = GetParam();
    const WindowCall call = readWindowCall(expected.arguments);
    EXPECT_EQ(call.action, expected.action);
    EXPECT_EQ(call.paths, expected.paths);
    EXPECT_EQ(call.chooseFolder, expected.chooseFolder);
    EXPECT_EQ(call.options.encoding, expected.encoding);
    EXPECT_FALSE(call.options.goOnPastFailure);
    EXPECT_EQ(call.problem.empty(), expected.action != Action::wrongCall) << call.problem;
}

// Short names keep each row on one line; cp932 is what every row without --utf8 expects, so it is
// the default encoding.
constexpr auto cp932 = OutputEncoding::codePage932;
constexpr auto utf8 = OutputEncoding::utf8;

// The rows show the rules. "--" ends the options, so what follows is a path even if it starts with
// a dash; "-" and "" are paths too. The first of --help, --version or an unknown option decides
// the action, and nothing after it is looked at: paths before --version are kept and a later
// --bogus is ignored. Options are matched exactly, so "-H" and "--utf-8" are wrong calls.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ReadWindowCall,
    ::testing::Values(
        CallCase{{}, Action::openWindow, {}, false, cp932},
        CallCase{{"games"}, Action::openWindow, {"games"}, false, cp932},
        CallCase{{"--utf8"}, Action::openWindow, {}, false, utf8},
        CallCase{{"--choose-folder"}, Action::openWindow, {}, true, cp932},
        CallCase{{"--choose-folder", "/home/ann/games", "--utf8"}, Action::openWindow, {"/home/ann/games"}, true, utf8},
        CallCase{{"--utf8", "--choose-folder", "a.ugf", "b/c.UGF"}, Action::openWindow, {"a.ugf", "b/c.UGF"}, true, utf8},
        CallCase{{"--", "--utf8"}, Action::openWindow, {"--utf8"}, false, cp932},
        CallCase{{"one", "--", "-two"}, Action::openWindow, {"one", "-two"}, false, cp932},
        CallCase{{"-"}, Action::openWindow, {"-"}, false, cp932},
        CallCase{{""}, Action::openWindow, {""}, false, cp932},
        CallCase{{"--help"}, Action::showHelp, {}, false, cp932},
        CallCase{{"-h"}, Action::showHelp, {}, false, cp932},
        CallCase{{"games", "--version", "--bogus"}, Action::showVersion, {"games"}, false, cp932},
        CallCase{{"--bogus", "--help"}, Action::wrongCall, {}, false, cp932},
        CallCase{{"-H"}, Action::wrongCall, {}, false, cp932},
        CallCase{{"--utf-8"}, Action::wrongCall, {}, false, cp932}));

// An empty exitCode means the program goes on to open its window; a value means it answered on the
// streams and ends with that code.
struct Answer {
    explicit Answer(std::vector<std::string_view> arguments)
    {
        exitCode = answerWithoutWindow(readWindowCall(arguments), out, err);
    }
    std::optional<int> exitCode;
    std::ostringstream out;
    std::ostringstream err;
};

// Help starts with this line, and a wrong call ends its standard error with it.
constexpr std::string_view usageLine = "Usage: ugf2sgf [--utf8] [--choose-folder] [FOLDER | RECORD.ugf...]\n";

TEST(AnswerWithoutWindow, HelpAndVersionGoToStandardOutputWithExitCodeZero)
{
    const Answer help({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.str().starts_with(usageLine)) << help.out.str();
    // Help must name every option the program reads, not only the usage line.
    for (const std::string_view option : {"--utf8", "--choose-folder", "--help", "--version"}) {
        EXPECT_NE(help.out.str().find(option), std::string::npos) << option;
    }
    EXPECT_EQ(help.err.str(), "");

    const Answer version({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.str(), "ugf2sgf " UGF2SGF_VERSION "\n");
    EXPECT_EQ(version.err.str(), "");
}

// An unknown option is named after the program's name, and the usage follows; nothing goes to
// standard output.
TEST(AnswerWithoutWindow, WrongCallShowsTheProblemAndTheUsageOnStandardErrorWithExitCodeTwo)
{
    const Answer unknown({"--bogus"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out.str(), "");
    EXPECT_EQ(unknown.err.str(), "ugf2sgf: unknown option --bogus\n" + std::string(usageLine));

}

// Accepted here are one folder (through a link, with a trailing slash, or a folder whose name ends
// in .ugf) or any number of existing records. A folder mixed with anything else is refused by its
// name. A single path that is no folder gets "not a folder", even when it is a file. A record that
// is missing, or whose name is too long, gets "not a UGF record".
TEST(AnswerWithoutWindow, PathsAreOneFolderOrRecordsAlone)
{
    testing::TemporaryFolder folder;
    std::filesystem::create_directories("games/more");
    std::filesystem::create_directory_symlink("games", "linked games");
    std::filesystem::create_directory("folder.ugf");
    testing::writeFile("game.ugf", "");
    testing::writeFile("games/B.UGF", "");
    std::filesystem::create_symlink("game.ugf", "linked.ugf");
    testing::writeFile("notes.txt", "");
    // The longest name a table slot takes, and one byte more.
    const std::string longestName = std::string(195, 'n') + ".ugf";
    // The extra "n" makes the name 200 bytes, one past what a slot takes.
    const std::string tooLongName = "n" + longestName;
    testing::writeFile(longestName, "");
    testing::writeFile(tooLongName, "");

    struct Case {
        std::vector<std::string_view> paths;
        std::string problem;  // empty: the window opens
    };
    const std::vector<Case> cases = {
        {{"games"}, ""},
        {{"linked games"}, ""},
        {{"."}, ""},
        {{"games/"}, ""},
        {{"folder.ugf"}, ""},
        {{"game.ugf", "games/B.UGF", "linked.ugf"}, ""},
        {{longestName}, ""},
        {{tooLongName}, "not a UGF record: " + tooLongName},
        {{"games", "games/more"}, "a folder is given alone, without other folders or records: games"},
        {{"game.ugf", "games"}, "a folder is given alone, without other folders or records: games"},
        {{"missing"}, "not a folder: missing"},
        {{""}, "not a folder: "},
        {{"notes.txt"}, "not a folder: notes.txt"},
        {{"game.ugf", "gone.ugf"}, "not a UGF record: gone.ugf"},
    };
    // Each case runs with --choose-folder in front, so the checks hold with that flag too.
    for (const Case& given : cases) {
        std::vector<std::string_view> arguments = {"--choose-folder"};
        arguments.insert(arguments.end(), given.paths.begin(), given.paths.end());
        const Answer answer(arguments);
        // Unlike an unknown option, a path problem is shown without the usage line.
        const std::string expectedErr = given.problem.empty() ? "" : "ugf2sgf: " + given.problem + "\n";
        // Streaming the first path names the failing case in the test output.
        EXPECT_EQ(answer.exitCode, given.problem.empty() ? std::nullopt : std::optional(2)) << given.paths[0];
        EXPECT_EQ(answer.out.str(), "");
        EXPECT_EQ(answer.err.str(), expectedErr);
    }
    // With no arguments at all, nothing is checked and the window opens.
    EXPECT_EQ(Answer({}).exitCode, std::nullopt);
}

// inputsOf splits each record into its folder and its name; a bare name gets the folder ".".
TEST(InputsOf, RecordsKeepTheirOrderAndFoldersEachRecordOnce)
{
    testing::TemporaryFolder folder;
    std::filesystem::create_directories("games/2020");
    testing::writeFile("b.ugf", "");
    testing::writeFile("games/2020/a.UGF", "");
    // The same record by other paths is the record already given, not a second one.
    const std::string absoluteB = (std::filesystem::current_path() / "b.ugf").string();
    // Five of these are other spellings of b.ugf, and one is another spelling of a.UGF. Only the
    // first spelling of each counts.
    const auto checked = inputsOf({"b.ugf", "games/2020/a.UGF", "./b.ugf", "games/../b.ugf", absoluteB, "b.ugf",
                                   "games/2020/./a.UGF"});
    ASSERT_TRUE(std::holds_alternative<WindowInputs>(checked));
    const WindowInputs& inputs = std::get<WindowInputs>(checked);
    EXPECT_EQ(inputs.folder, std::nullopt);
    // Two records: b.ugf, then a.UGF, each under its first spelling and in the order first given.
    ASSERT_EQ(inputs.records.size(), 2U);
    EXPECT_EQ(inputs.records[0].folder, ".");
    EXPECT_EQ(inputs.records[0].name, "b.ugf");
    EXPECT_EQ(inputs.records[1].folder, "games/2020");
    EXPECT_EQ(inputs.records[1].name, "a.UGF");

    // A folder is kept as given, with no records taken from it at this point.
    const auto folderGiven = inputsOf({"games"});
    ASSERT_TRUE(std::holds_alternative<WindowInputs>(folderGiven));
    EXPECT_EQ(std::get<WindowInputs>(folderGiven).folder, "games");
    EXPECT_TRUE(std::get<WindowInputs>(folderGiven).records.empty());
}

}  // namespace
}  // namespace ugf2sgf
