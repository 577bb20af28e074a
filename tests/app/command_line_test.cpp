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

struct CallCase {
    std::vector<std::string_view> arguments;
    Action action;
    std::optional<std::string> folder;
    bool chooseFolder;
    OutputEncoding encoding;
};

class ReadWindowCall : public ::testing::TestWithParam<CallCase> {};

TEST_P(ReadWindowCall, TakesEachArgumentForWhatItIs)
{
    const CallCase& expected = GetParam();
    const WindowCall call = readWindowCall(expected.arguments);
    EXPECT_EQ(call.action, expected.action);
    EXPECT_EQ(call.folder, expected.folder);
    EXPECT_EQ(call.chooseFolder, expected.chooseFolder);
    EXPECT_EQ(call.options.encoding, expected.encoding);
    EXPECT_FALSE(call.options.goOnPastFailure);
    EXPECT_EQ(call.problem.empty(), expected.action != Action::wrongCall) << call.problem;
}

constexpr auto cp932 = OutputEncoding::codePage932;
constexpr auto utf8 = OutputEncoding::utf8;

INSTANTIATE_TEST_SUITE_P(
    Arguments, ReadWindowCall,
    ::testing::Values(
        CallCase{{}, Action::openWindow, std::nullopt, false, cp932},
        CallCase{{"games"}, Action::openWindow, "games", false, cp932},
        CallCase{{"--utf8"}, Action::openWindow, std::nullopt, false, utf8},
        CallCase{{"--choose-folder"}, Action::openWindow, std::nullopt, true, cp932},
        CallCase{{"--choose-folder", "/home/ann/games", "--utf8"}, Action::openWindow, "/home/ann/games", true, utf8},
        CallCase{{"--", "--utf8"}, Action::openWindow, "--utf8", false, cp932},
        CallCase{{"-"}, Action::openWindow, "-", false, cp932},
        CallCase{{""}, Action::openWindow, "", false, cp932},
        CallCase{{"--help"}, Action::showHelp, std::nullopt, false, cp932},
        CallCase{{"games", "--version", "--bogus"}, Action::showVersion, "games", false, cp932},
        CallCase{{"--bogus", "--help"}, Action::wrongCall, std::nullopt, false, cp932},
        CallCase{{"-h"}, Action::wrongCall, std::nullopt, false, cp932},
        CallCase{{"--utf-8"}, Action::wrongCall, std::nullopt, false, cp932},
        CallCase{{"one", "two"}, Action::wrongCall, std::nullopt, false, cp932},
        CallCase{{"one", "--", "two"}, Action::wrongCall, std::nullopt, false, cp932}));

struct Answer {
    explicit Answer(std::vector<std::string_view> arguments)
    {
        exitCode = answerWithoutWindow(readWindowCall(arguments), out, err);
    }
    std::optional<int> exitCode;
    std::ostringstream out;
    std::ostringstream err;
};

constexpr std::string_view usageLine = "Usage: ugf2sgf [--utf8] [--choose-folder] [FOLDER]\n";

TEST(AnswerWithoutWindow, HelpAndVersionGoToStandardOutputWithExitCodeZero)
{
    const Answer help({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.str().starts_with(usageLine)) << help.out.str();
    for (const std::string_view option : {"--utf8", "--choose-folder", "--help", "--version"}) {
        EXPECT_NE(help.out.str().find(option), std::string::npos) << option;
    }
    EXPECT_EQ(help.err.str(), "");

    const Answer version({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.str(), "ugf2sgf " UGF2SGF_VERSION "\n");
    EXPECT_EQ(version.err.str(), "");
}

TEST(AnswerWithoutWindow, WrongCallShowsTheProblemAndTheUsageOnStandardErrorWithExitCodeTwo)
{
    const Answer unknown({"--bogus"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out.str(), "");
    EXPECT_EQ(unknown.err.str(), "ugf2sgf: unknown option --bogus\n" + std::string(usageLine));

    const Answer twoFolders({"one", "two"});
    EXPECT_EQ(twoFolders.exitCode, 2);
    EXPECT_EQ(twoFolders.err.str(), "ugf2sgf: more than one folder given\n" + std::string(usageLine));
}

TEST(AnswerWithoutWindow, FolderMustBeAFolder)
{
    testing::TemporaryFolder folder;
    std::filesystem::create_directory("games");
    std::filesystem::create_directory_symlink("games", "linked games");
    testing::writeFile("game.ugf", "");

    for (const std::string_view opens : {"games", "linked games", ".", "games/"}) {
        const Answer answer({opens});
        EXPECT_EQ(answer.exitCode, std::nullopt) << opens;
        EXPECT_EQ(answer.err.str(), "") << opens;
    }
    for (const std::string_view refused : {"game.ugf", "missing", ""}) {
        const Answer answer({"--choose-folder", refused});
        EXPECT_EQ(answer.exitCode, 2) << refused;
        EXPECT_EQ(answer.out.str(), "") << refused;
        EXPECT_EQ(answer.err.str(), "ugf2sgf: not a folder: " + std::string(refused) + "\n");
    }
    EXPECT_EQ(Answer({}).exitCode, std::nullopt);
}

}  // namespace
}  // namespace ugf2sgf
