/*
 * Tests runHeadless, the command-line run that counts the .ugf records of a folder and writes an
 * SGF file for each into that folder's SGF subfolder. The tests check exact exit codes, standard
 * output, error output and the files left behind. Each test works inside a
 * testing::TemporaryFolder, whose path serves as the working directory that relative paths and
 * argument-free runs use. HeadlessRun wraps one call with captured streams, while the progress
 * test calls the four-argument overload to pass a TerminalShape. Exit status 0 means all were
 * converted; 1 means a record failed, records were left out or standard output failed; 2 means a
 * wrong call.
 */
#include "cli/headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

// A record with no game information and no moves: its SGF text is the opening and the closing.
constexpr std::string_view emptyGame = "[Data]\r\n";

namespace fs = std::filesystem;

// Runs the three-argument runHeadless once, in the constructor, so each test reads its result from
// the fields. No TerminalShape is passed, and the progress test shows that such a run writes only
// messages to err.
struct HeadlessRun {
    explicit HeadlessRun(std::vector<std::string_view> arguments) { exitCode = runHeadless(arguments, out, err); }
    std::ostringstream out;
    std::ostringstream err;
    int exitCode = -1;
};

// With no arguments the working directory is converted: both records are counted, and a.ugf and
// b.ugf give SGF/a.sgf and SGF/b.sgf.
TEST(HeadlessRunner, CountsAndConvertsTheWorkingDirectory)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", emptyGame);
    testing::writeFile("b.ugf", emptyGame);
    const HeadlessRun run({});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.str(), "UGF Count = 2\nUGF ==> SGF OK\n");
    EXPECT_EQ(run.err.str(), "");
    EXPECT_TRUE(fs::exists("SGF/a.sgf"));
    EXPECT_TRUE(fs::exists("SGF/b.sgf"));
}

// A folder whose only file lacks the .ugf suffix counts 0 records, still reports OK and exits 0,
// but no SGF folder is created.
TEST(HeadlessRunner, MakesNoOutputFolderWhenThereAreNoRecords)
{
    testing::TemporaryFolder folder;
    testing::writeFile("notes.txt", "");
    const HeadlessRun run({});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.str(), "UGF Count = 0\nUGF ==> SGF OK\n");
    EXPECT_FALSE(fs::exists("SGF"));
}

// A folder argument takes the place of the working directory: outputs go to that folder's own SGF
// subfolder, and none go to the working directory's.
TEST(HeadlessRunner, ConvertsTheFolderGivenAsItsArgument)
{
    testing::TemporaryFolder folder;
    fs::create_directory("records");
    testing::writeFile("records/game.ugf", emptyGame);
    const std::string records = (folder.path() / "records").string();
    const HeadlessRun run({records});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(fs::exists(folder.path() / "records/SGF/game.sgf"));
    EXPECT_FALSE(fs::exists(folder.path() / "SGF"));
}

// --utf8 may come before a folder or alone. Both runs turn the same BMemb1 line into a PB property
// and write CA[UTF-8] into the header, giving byte-equal files.
TEST(HeadlessRunner, WritesUtf8WithItsFlag)
{
    testing::TemporaryFolder folder;
    fs::create_directory("records");
    testing::writeFile("records/game.ugf", "BMemb1=\x83\x5C\x83\x5D\r\n");
    testing::writeFile("game.ugf", "BMemb1=\x83\x5C\x83\x5D\r\n");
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
    // A dangling symbolic link is counted as a record but cannot be opened, so the OK line is
    // never printed and the run exits 1. The error gives the record's name, the conversion's own
    // message, then the system's reason indented on its own line.
    fs::create_symlink("gone.ugf", "game.ugf");
    const HeadlessRun run({});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.str(), "UGF Count = 1\n");
    EXPECT_EQ(run.err.str(), "game.ugf: ﾌｧｲﾙ game.ugf は開けません.\n  No such file or directory\n");

    // Given a folder elsewhere, the line starts from that folder, as given, and the reason follows.
    const std::string games = (folder.path() / "games").string();
    fs::create_directories(games + "/SGF");
    testing::writeFile(games + "/game.ugf", emptyGame);
    testing::writeFile(games + "/SGF/game.sgf", "old");
    // The existing output is made read-only for everyone, so writing the new SGF over it fails.
    fs::permissions(games + "/SGF/game.sgf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Moving to the root makes the folder argument an absolute path distinct from the working
    // directory.
    fs::current_path("/");
    const HeadlessRun elsewhere({games});
    EXPECT_EQ(elsewhere.exitCode, 1);
    EXPECT_EQ(elsewhere.err.str(), games + "/game.ugf: ﾌｧｲﾙ ./SGF/game.sgf を作成できません.\n  Permission denied\n");
    // Back to the temporary folder, so any relative path after this resolves there again.
    fs::current_path(folder.path());
}

TEST(HeadlessRunner, ExplainsItselfTellsItsVersionAndRefusesWrongCalls)
{
    testing::TemporaryFolder folder;
    testing::writeFile("game.ugf", emptyGame);
    // Help and version write to standard output only, exit 0, and convert nothing, even with a
    // record present.
    const HeadlessRun help({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.str().starts_with("Usage: ugf2sgf-cli [-r] [-j N] [--utf8] [FOLDER]\n"));
    for (const char* option : {"-r, --recursive", "-j, --jobs N", "--utf8", "-h, --help", "--version", "Exit status"}) {
        EXPECT_NE(help.out.str().find(option), std::string::npos) << option;
    }
    EXPECT_EQ(help.err.str(), "");
    const HeadlessRun version({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.str(), "ugf2sgf-cli " UGF2SGF_VERSION "\n");
    EXPECT_EQ(version.err.str(), "");
    EXPECT_FALSE(fs::exists("SGF"));

    // The usage is the help up to the list of options' end.
    const std::string usage = help.out.str().substr(0, help.out.str().find("\n\n", help.out.str().find("--version    ")) + 1);
    struct Wrong {
        std::vector<std::string_view> arguments;
        std::string err;
    };
    // Argument mistakes print the message followed by the usage, while a path that is not a folder
    // prints the message alone. An escape byte inside an option is shown as \x1B rather than sent
    // to the terminal.
    const Wrong wrongCalls[] = {
        {{"--verbose"}, "ugf2sgf-cli: unknown option --verbose\n" + usage},
        {{"a", "b"}, "ugf2sgf-cli: one folder only: 'a' and 'b'\n" + usage},
        {{"-j", "0"}, "ugf2sgf-cli: option -j needs a number of jobs from 1 to 1024, not '0'\n" + usage},
        {{"--\x1b[2J"}, "ugf2sgf-cli: unknown option --\\x1B[2J\n" + usage},
        {{"missing"}, "ugf2sgf-cli: not a folder: missing\n"},
        {{"-r", "game.ugf"}, "ugf2sgf-cli: not a folder: game.ugf\n"},
    };
    // Every wrong call exits 2 and writes nothing to standard output.
    for (const Wrong& wrong : wrongCalls) {
        const HeadlessRun run(wrong.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.out.str(), "");
        EXPECT_EQ(run.err.str(), wrong.err);
    }
    EXPECT_FALSE(fs::exists("SGF"));
}

TEST(HeadlessRunner, TakesAtMostFiveHundredRecordsOfAFolderWithoutRecursionAndNamesThoseLeft)
{
    testing::TemporaryFolder folder;
    fs::create_directory("games");
    // 502 records, two more than the 500 that a run without -r takes.
    for (int n = 0; n < 502; ++n) {
        testing::writeFile("games/r" + std::to_string(n) + ".ugf", emptyGame);
    }
    // Names too long and other files are not counted among those left.
    testing::writeFile("games/notes.txt", "");
    struct Case {
        int records;
        int exitCode;
        std::string err;
    };
    const Case cases[] = {
        {500, 0, ""},
        {501, 1,
         "ugf2sgf-cli: 1 more record in games was left out: a run without -r takes 500 at most\n"
         "ugf2sgf-cli: to convert them all, with the records of the folders below it: ugf2sgf-cli -r games\n"},
        {502, 1,
         "ugf2sgf-cli: 2 more records in games were left out: a run without -r takes 500 at most\n"
         "ugf2sgf-cli: to convert them all, with the records of the folders below it: ugf2sgf-cli -r games\n"},
    };
    // Each case deletes records from r<records> to r501, so the folder holds exactly
    // given.records. For 501 only r501 goes, so one record is left out and the run exits 1 with
    // the singular wording.
    for (const Case& given : cases) {
        for (int n = given.records; n < 502; ++n) {
            fs::remove("games/r" + std::to_string(n) + ".ugf");
        }
        // The SGF folder is emptied so that the count of outputs below belongs to this run alone:
        // 500 in every case.
        fs::remove_all("games/SGF");
        const HeadlessRun run({"-j", "4", "games"});
        EXPECT_EQ(run.exitCode, given.exitCode) << given.records;
        EXPECT_EQ(run.out.str(), "UGF Count = 500\nUGF ==> SGF OK\n");
        EXPECT_EQ(run.err.str(), given.err);
        EXPECT_EQ(std::distance(fs::directory_iterator("games/SGF"), fs::directory_iterator()), 500);
        // All 502 records are written again for the next case to cut down.
        for (int n = 0; n < 502; ++n) {
            testing::writeFile("games/r" + std::to_string(n) + ".ugf", emptyGame);
        }
    }
}

TEST(HeadlessRunner, StopsAtTheFirstFailureWithoutRecursionWhateverTheJobs)
{
    testing::TemporaryFolder folder;
    // The table is taken from its last slot: which record comes first depends on the listing.
    testing::writeFile("a.ugf", emptyGame);
    fs::create_symlink("gone.ugf", "b.ugf");
    testing::writeFile("c.ugf", emptyGame);
    const HeadlessRun run({"-j", "4"});
    // Four jobs still stop at b.ugf's failure: only its message appears, no OK line is printed,
    // and fewer than three outputs exist.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out.str(), "UGF Count = 3\n");
    EXPECT_EQ(run.err.str(), "b.ugf: ﾌｧｲﾙ b.ugf は開けません.\n  No such file or directory\n");
    EXPECT_LT(std::distance(fs::directory_iterator("SGF"), fs::directory_iterator()), 3);
}

// A record of its own for each n, with game information and moves, so that outputs differ.
std::string recordNumbered(int n)
{
    // The player name carries n, and n % 30 moves follow, each a column, a row and a colour field.
    // For n = 31 one move is written: column 'A' + 31 % 19 = 'M', row 'A', giving MA,B1,0.
    std::string record = "[Header]\r\nPlayerB=Black " + std::to_string(n) + "\r\nPlayerW=White\r\n[Data]\r\n";
    for (int move = 0; move < n % 30; ++move) {
        record += static_cast<char>('A' + (n + move) % 19);
        record += static_cast<char>('A' + move % 19);
        record += move % 2 == 0 ? ",B1,0\r\n" : ",W2,0\r\n";
    }
    return record;
}

std::string numberedName(int n)
{
    // Adding 10000 gives every n below 90000 a five-digit number, so n = 1500 names
    // game-11500.ugf, the name that the progress test's messages expect.
    return "game-" + std::to_string(10000 + n) + ".ugf";
}

TEST(HeadlessRunner, ConvertsFifteenHundredRecordsOfOneFolderInOneRecursiveRunAsOneFolderRunsDo)
{
    testing::TemporaryFolder folder;
    constexpr int records = 1500;
    fs::create_directory("archive");
    for (int part = 0; part < 3; ++part) {
        fs::create_directory("part" + std::to_string(part));
    }
    // Record n goes both into archive and into part n / 500, so part0, part1 and part2 each get
    // 500, the most a run without -r takes.
    for (int n = 0; n < records; ++n) {
        testing::writeFile("archive/" + numberedName(n), recordNumbered(n));
        testing::writeFile("part" + std::to_string(n / 500) + "/" + numberedName(n), recordNumbered(n));
    }

    const HeadlessRun recursive({"-r", "archive"});
    EXPECT_EQ(recursive.exitCode, 0);
    // A recursive run reports counts on its summary line in place of OK.
    EXPECT_EQ(recursive.out.str(), "UGF Count = 1500\nUGF ==> SGF: 1500 converted, 0 failed, 0 passed over\n");
    EXPECT_EQ(recursive.err.str(), "");
    for (int part = 0; part < 3; ++part) {
        const HeadlessRun oneFolder({"part" + std::to_string(part)});
        ASSERT_EQ(oneFolder.out.str(), "UGF Count = 500\nUGF ==> SGF OK\n");
    }
    for (int n = 0; n < records; ++n) {
        // The output name drops the 3-byte ugf suffix and adds sgf, so game-10000.ugf gives
        // SGF/game-10000.sgf, which is compared byte for byte between the two runs.
        const std::string output = "SGF/" + numberedName(n).substr(0, numberedName(n).size() - 3) + "sgf";
        ASSERT_EQ(testing::readFile("archive/" + output), testing::readFile("part" + std::to_string(n / 500) + "/" + output))
            << output;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator("archive/SGF"), fs::directory_iterator()), records);
}

TEST(HeadlessRunner, GivesTheSameTreeAndTheSameMessagesForOneJobAndForFour)
{
    testing::TemporaryFolder folder;
    std::map<std::string, std::string> treeOfOneJob;
    std::string outOfOneJob;
    std::string errOfOneJob;
    // The same tree is built twice, under jobs1 and jobs4. The one-job run's files and messages
    // are the reference that the four-job run must match exactly.
    for (const std::string_view jobs : {"1", "4"}) {
        const fs::path tree = folder.path() / ("jobs" + std::string(jobs));
        for (int n = 0; n < 300; ++n) {
            // Record n goes into folder n % 7, inside its even subfolder when n is even; an empty
            // last component leaves odd records directly in that folder.
            const fs::path subFolder = tree / ("folder" + std::to_string(n % 7)) / (n % 2 == 0 ? "even" : "");
            fs::create_directories(subFolder);
            testing::writeFile(subFolder / numberedName(n), recordNumbered(n));
        }
        // A dangling link in folder3 fails to open, and a 200-byte name in folder5 is passed over
        // and not counted. Also, folder1/game-10001.UGF shares its output name with record 1,
        // which also lies in folder1, so one output cannot be created.
        fs::create_symlink("moved.ugf", tree / "folder3/gone.ugf");
        testing::writeFile(tree / "folder5" / (std::string(200, 'x') + ".ugf"), "");
        testing::writeFile(tree / "folder1/game-10001.UGF", "[Header]\r\nPlayerB=Claims an output\r\n");
        // Running with no folder converts the working directory, so messages name records relative
        // to the tree.
        fs::current_path(tree);

        const HeadlessRun run({"-r", "-j", jobs});
        EXPECT_EQ(run.exitCode, 1);
        if (jobs == "1") {
            treeOfOneJob = testing::filesBelow(tree);
            outOfOneJob = run.out.str();
            errOfOneJob = run.err.str();
            // The passed-over name is reported first, then the failures, folder1's before
            // folder3's.
            EXPECT_EQ(outOfOneJob, "UGF Count = 302\nUGF ==> SGF: 300 converted, 2 failed, 1 passed over\n");
            EXPECT_EQ(errOfOneJob, "ugf2sgf-cli: passed over folder5/" + std::string(200, 'x')
                                       + ".ugf: its name is 200 bytes or longer\n"
                                         "folder1/game-10001.ugf: ﾌｧｲﾙ ./SGF/game-10001.sgf を作成できません.\n"
                                         "folder3/gone.ugf: ﾌｧｲﾙ gone.ugf は開けません.\n"
                                         "  No such file or directory\n");
            EXPECT_EQ(treeOfOneJob.size(), 300U + 300U + 2U);  // records, outputs, the two files that made none
        } else {
            EXPECT_EQ(testing::filesBelow(tree), treeOfOneJob);
            EXPECT_EQ(run.out.str(), outOfOneJob);
            EXPECT_EQ(run.err.str(), errOfOneJob);
        }
    }
}

TEST(HeadlessRunner, DrawsProgressOnlyOnATerminalAndTakesItAwayBeforeEveryMessage)
{
    testing::TemporaryFolder folder;
    // 2999 records, with numbers 1500 and 2999 held back to become dangling links: one failure in
    // the middle of the run and one at its end.
    for (int n = 0; n < 2999; ++n) {
        if (n != 1500) {
            testing::writeFile(numberedName(n), recordNumbered(n));
        }
    }
    fs::create_symlink("moved.ugf", numberedName(1500));
    fs::create_symlink("moved.ugf", numberedName(2999));
    const std::string messages = "game-11500.ugf: ﾌｧｲﾙ game-11500.ugf は開けません.\n"
                                 "  No such file or directory\n"
                                 "game-12999.ugf: ﾌｧｲﾙ game-12999.ugf は開けません.\n"
                                 "  No such file or directory\n";
    // Without a TerminalShape nothing is drawn, so err holds the messages alone.
    const HeadlessRun noTerminal({"-r"});
    EXPECT_EQ(noTerminal.exitCode, 1);
    EXPECT_EQ(noTerminal.err.str(), messages);

    // Outputs are removed so that the second run converts everything again.
    fs::remove_all("SGF");
    std::ostringstream out;
    std::ostringstream terminal;
    const std::vector<std::string_view> arguments{"-r"};
    // The stream passed as err stands for an 80-column terminal.
    EXPECT_EQ(runHeadless(arguments, out, terminal, TerminalShape{.columns = [] { return 80U; }}), 1);
    EXPECT_EQ(out.str(), noTerminal.out.str());
    // Each drawing of the line starts at the line's start and ends erasing the rest of it, back at
    // its start, as the line taken away does; without them, the messages, each on a line of its own.
    static const std::regex drawing("\r[^\r\n]*\x1b\\[J\r?");
    EXPECT_EQ(std::regex_replace(terminal.str(), drawing, ""), messages);
    // The last drawing is followed by the line taken away, not left under the shell's prompt.
    const std::size_t lastDrawing = terminal.str().rfind('\r');
    EXPECT_TRUE(lastDrawing == std::string::npos || terminal.str().substr(lastDrawing, 4) == "\r\x1b[J");
}

TEST(HeadlessRunner, ExitsOneWhenStandardOutputCannotBeWritten)
{
    testing::TemporaryFolder folder;
    testing::writeFile("game.ugf", emptyGame);
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{}, {"-r"}, {"--help"}, {"--version"}}) {
        // A stream with no buffer fails every write, like a closed standard output. Help, version
        // and both conversion runs exit 1 with the same message on err.
        std::ostream unwritable(nullptr);
        std::ostringstream err;
        EXPECT_EQ(runHeadless(arguments, unwritable, err), 1);
        EXPECT_EQ(err.str(), "ugf2sgf-cli: cannot write to standard output\n");
    }
    // The record was still converted; only the report failed.
    EXPECT_TRUE(fs::exists("SGF/game.sgf"));
}

}  // namespace
}  // namespace ugf2sgf
