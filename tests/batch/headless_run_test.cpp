/*
 * Drives runHeadless through HeadlessRun, which captures stdout, stderr and the exit code of one
 * call. Each test makes a TemporaryFolder and writes its files by relative name. With no folder
 * argument the run works on the current directory and writes into its SGF subfolder. Success gives
 * 0, a record that cannot be converted gives 1, and a refused command line gives 2 with nothing on
 * stdout.
 */
#include "cli/headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

namespace fs = std::filesystem;

struct HeadlessRun {
    // The whole command runs in the constructor, so each object is one finished call. The streams
    // are members initialised before the body runs, so runHeadless can write into them.
    explicit HeadlessRun(std::vector<std::string_view> arguments) { exitCode = runHeadless(arguments, out, err); }
    std::ostringstream out;
    std::ostringstream err;
    int exitCode = -1;
};

TEST(HeadlessRunner, CountsAndConvertsTheWorkingDirectory)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", "");
    testing::writeFile("b.ugf", "");
    // With no arguments the working directory is scanned: both .ugf files are counted, then
    // converted into SGF/ under the same base names.
    const HeadlessRun run({});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.str(), "UGF Count = 2\nUGF ==> SGF OK\n");
    EXPECT_EQ(run.err.str(), "");
    EXPECT_TRUE(fs::exists("SGF/a.sgf"));
    EXPECT_TRUE(fs::exists("SGF/b.sgf"));
}

TEST(HeadlessRunner, MakesNoOutputFolderWhenThereAreNoRecords)
{
    testing::TemporaryFolder folder;
    testing::writeFile("notes.txt", "");
    // A folder with no .ugf file still prints the count line and OK, but the SGF folder is made
    // only when there is a record to write.
    const HeadlessRun run({});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.str(), "UGF Count = 0\nUGF ==> SGF OK\n");
    EXPECT_FALSE(fs::exists("SGF"));
}

TEST(HeadlessRunner, ConvertsTheFolderGivenAsItsArgument)
{
    testing::TemporaryFolder folder;
    fs::create_directory("records");
    testing::writeFile("records/game.ugf", "");
    const std::string records = (folder.path() / "records").string();
    // A folder given as the argument gets its own SGF subfolder, and the working directory gets
    // none.
    const HeadlessRun run({records});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fs::exists(folder.path() / "records/SGF/game.sgf"));
    EXPECT_FALSE(fs::exists(folder.path() / "SGF"));
}

TEST(HeadlessRunner, WritesUtf8WithItsFlag)
{
    testing::TemporaryFolder folder;
    fs::create_directory("records");
    testing::writeFile("records/game.ugf", "BMemb1=\x83\x5C\x83\x5D\r\n");
    testing::writeFile("game.ugf", "BMemb1=\x83\x5C\x83\x5D\r\n");
    // The flag comes before the folder. The same record gives the UTF-8 opening, with CA[UTF-8]
    // and FF[4], both in a named folder and in the working directory.
    const HeadlessRun inFolder({"--utf8", "records"});
    EXPECT_EQ(inFolder.exitCode, 0);
    EXPECT_EQ(testing::readFile("records/SGF/game.sgf"), "(;GM[1]FF[4]CA[UTF-8]SZ[19]\r\nPB[ソゾ]\r\n)");
    const HeadlessRun here({"--utf8"});
    EXPECT_EQ(here.exitCode, 0);
    EXPECT_EQ(here.out.str(), "UGF Count = 1\nUGF ==> SGF OK\n");
    EXPECT_EQ(testing::readFile("SGF/game.sgf"), "(;GM[1]FF[4]CA[UTF-8]SZ[19]\r\nPB[ソゾ]\r\n)");
}

TEST(HeadlessRunner, ReportsAFailureWithAFullStopAndExitsOne)
{
    testing::TemporaryFolder folder;
    // A symlink to a file that does not exist is counted as a record but cannot be opened. The
    // count line is still printed, the message goes to stderr with a full stop added, and the run
    // ends with code 1.
    fs::create_symlink("gone.ugf", "game.ugf");
    const HeadlessRun run({});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.str(), "UGF Count = 1\n");
    EXPECT_EQ(run.err.str(), "ﾌｧｲﾙ game.ugf は開けません.\n");
}

TEST(HeadlessRunner, ExplainsItselfInThreeLinesAndRefusesWrongCalls)
{
    testing::TemporaryFolder folder;
    const HeadlessRun help({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The help text is exactly three newline-ended lines, and asking for it converts nothing.
    EXPECT_EQ(std::ranges::count(help.out.str(), '\n'), 3);
    EXPECT_FALSE(fs::exists("SGF"));

    const HeadlessRun unknownOption({"--verbose"});
    const HeadlessRun twoFolders({"a", "b"});
    const HeadlessRun missingFolder({"missing"});
    // These are an unknown option, two folders, a folder that does not exist, and an option placed
    // after the folder. Each must give code 2, nothing on stdout and some message on stderr.
    const HeadlessRun flagAfterFolder({"a", "--utf8"});
    for (const HeadlessRun* wrong : {&unknownOption, &twoFolders, &missingFolder, &flagAfterFolder}) {
        EXPECT_EQ(wrong->exitCode, 2);
        EXPECT_EQ(wrong->out.str(), "");
        EXPECT_NE(wrong->err.str(), "");
    }
    // None of the refused calls made an SGF folder.
    EXPECT_FALSE(fs::exists("SGF"));
}

}  // namespace
}  // namespace ugf2sgf
