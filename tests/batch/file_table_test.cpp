/*
 * Tests the record-name pattern, scanInputs, and scanTree. scanInputs lists one folder into a
 * fixed table of slots, at most 500, each holding a name with its ending zero byte. scanTree walks
 * a folder and those below it with no such limit. The Scan helper scans the current folder into a
 * fresh zeroed table as soon as it is built. The tests build files, links and a FIFO (mkfifo) in a
 * temporary folder, so they need a POSIX file system.
 */
#include "batch/file_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

namespace fs = std::filesystem;

// The table is declared before the count, so it exists when the count's initializer scans into it;
// swapping the two lines would scan into a table not yet made.
struct Scan {
    std::unique_ptr<FileTableArray> fileTable = std::make_unique<FileTableArray>();
    std::int32_t fileCount = scanInputs(".", *fileTable);

    std::vector<std::string> names() const
    {
        std::vector<std::string> taken;
        for (std::int32_t slot = 0; slot < fileCount; ++slot) {
            // Reads each used slot up to its zero byte.
            taken.emplace_back(nameInSlot((*fileTable)[static_cast<std::size_t>(slot)]));
        }
        return taken;
    }
    std::set<std::string> nameSet() const
    {
        const auto taken = names();
        return {taken.begin(), taken.end()};
    }
};

// A name matches when it ends in ".ugf" in any letter case and has at least one byte before the
// dot. So ".ugf" and "ugf" do not match, and neither does any name with more after the ending.
TEST(RecordPattern, MatchesTheUgfEndingInAnyLetterCase)
{
    for (const char* name : {"game.ugf", "GAME.UGF", "Game.Ugf", "a.b.uGf", "x.ugf"}) {
        EXPECT_TRUE(matchesRecordPattern(name)) << name;
    }
    for (const char* name : {"game.ugfx", "game.sgf", "gameugf", "ugf", ".ugf", "game.ugf.bak", ""}) {
        EXPECT_FALSE(matchesRecordPattern(name)) << name;
    }
}

// A scan that finds nothing writes nothing: every byte of every slot is still zero.
TEST(ScanInputs, FindsNothingInAFolderWithoutRecords)
{
    testing::TemporaryFolder folder;
    testing::writeFile("notes.txt", "x");
    Scan scan;
    EXPECT_EQ(scan.fileCount, 0);
    EXPECT_TRUE(std::ranges::all_of(*scan.fileTable, [](const FileTableSlot& slot) {
        return std::ranges::all_of(slot, [](char byte) { return byte == '\0'; });
    }));
}

// Taken are regular files (read-only too), links to files, and dangling links. Passed over are
// names starting with a dot, folders even when named .ugf, links to folders, the FIFO, and other
// endings.
TEST(ScanInputs, TakesRecordFilesAndPassesOverEverythingElse)
{
    testing::TemporaryFolder folder;
    for (const char* name : {"game.ugf", "GAME2.UGF", "readonly.ugf", "other.sgf", ".hidden.ugf", "game.ugfx"}) {
        testing::writeFile(name, "x");
    }
    fs::permissions("readonly.ugf", fs::perms::owner_read);
    fs::create_directory("folder.ugf");
    fs::create_directory(".hiddenfolder.ugf");
    ASSERT_EQ(::mkfifo("pipe.ugf", 0600), 0);
    fs::create_symlink("game.ugf", "link.ugf");
    fs::create_symlink("gone", "dangling.ugf");
    fs::create_symlink("folder.ugf", "folderlink.ugf");

    const std::set<std::string> expected = {"game.ugf", "GAME2.UGF", "readonly.ugf", "link.ugf", "dangling.ugf"};
    EXPECT_EQ(Scan().nameSet(), expected);
}

TEST(ScanInputs, PassesOverANameTooLongForASlotWithoutCountingIt)
{
    testing::TemporaryFolder folder;
    // 196 bytes plus its zero byte no longer fit, so a slot holds 200 bytes.
    const std::string longest(195, 'a');  // 199 bytes with ".ugf": still fits with its zero byte
    const std::string tooLong(196, 'b');
    testing::writeFile(longest + ".ugf", "x");
    testing::writeFile(tooLong + ".ugf", "x");
    testing::writeFile("short.ugf", "x");
    const std::set<std::string> expected = {longest + ".ugf", "short.ugf"};
    EXPECT_EQ(Scan().nameSet(), expected);
}

// With 501 files, the table holds the first 500 the folder listing gives, in that order, and the
// count stops at 500.
TEST(ScanInputs, TakesAtMostFiveHundredInListingOrder)
{
    for (const int files : {500, 501}) {
        testing::TemporaryFolder folder;
        for (int n = 0; n < files; ++n) {
            // Appended rather than prefixed: GCC 12 at -O3 takes "r" + std::string for an
            // overlapping copy (-Wrestrict).
            std::string name = "r";
            name += std::to_string(n) + ".ugf";
            testing::writeFile(name, "x");
        }
        std::vector<std::string> listed;
        for (const auto& entry : fs::directory_iterator(".")) {
            listed.push_back(entry.path().filename().string());
        }
        // Cut to the listing's first 500; with 500 files this changes nothing.
        listed.resize(500);

        const Scan scan;
        EXPECT_EQ(scan.fileCount, 500) << files << " files";
        EXPECT_EQ(scan.names(), listed) << files << " files";
    }
}

// Passing findings changes neither the table nor the count. namesTooLong holds only record names
// that do not fit, whatever the case of the ending. A set is compared because listing order is not
// fixed.
TEST(ScanInputs, NamesWhatItPassedOverForItsLengthAndFillsTheSameTable)
{
    testing::TemporaryFolder folder;
    const std::string longest(195, 'a');
    const std::string tooLong(196, 'b');
    const std::string farTooLong(240, 'c');
    for (const std::string& name : {longest + ".ugf", tooLong + ".ugf", farTooLong + ".UGF", std::string("short.ugf")}) {
        testing::writeFile(name, "x");
    }
    testing::writeFile(tooLong + ".txt", "x");  // no record, whatever its length

    ScanFindings findings;
    auto fileTable = std::make_unique<FileTableArray>();
    const std::int32_t fileCount = scanInputs(".", *fileTable, findings);
    const Scan plain;
    EXPECT_EQ(fileCount, plain.fileCount);
    EXPECT_EQ(*fileTable, *plain.fileTable);
    EXPECT_TRUE(findings.folderListed);
    EXPECT_EQ(std::set<std::string>(findings.namesTooLong.begin(), findings.namesTooLong.end()),
              (std::set<std::string>{tooLong + ".ugf", farTooLong + ".UGF"}));
}

// A missing path and a plain file both give no records, and folderListed says the folder could not
// be listed.
TEST(ScanInputs, SaysSoWhenTheFolderCannotBeListed)
{
    testing::TemporaryFolder folder;
    testing::writeFile("file.ugf", "x");
    for (const char* notAFolder : {"missing", "file.ugf"}) {
        ScanFindings findings;
        auto fileTable = std::make_unique<FileTableArray>();
        EXPECT_EQ(scanInputs(notAFolder, *fileTable, findings), 0);
        EXPECT_FALSE(findings.folderListed) << notAFolder;
    }
}

std::vector<std::string> pathsOf(const std::vector<BatchRecord>& records)
{
    std::vector<std::string> paths;
    for (const BatchRecord& record : records) {
        paths.push_back(pathInFolder(record.folder, record.name));
    }
    return paths;
}

// Within a folder, its records come before its subfolders, and subfolders are walked depth first
// in byte order, so b/inner follows b/y.ugf. Hidden folders, the SGF output folder and linked
// folders are not entered. Lower-case "sgf" is entered, because the output folder is matched by
// exact case.
TEST(ScanTree, TakesEveryFolderBelowInNameOrderAndEntersNoHiddenOutputOrLinkedFolder)
{
    testing::TemporaryFolder folder;
    fs::create_directories("top/b/inner");
    fs::create_directories("top/a");
    fs::create_directories("top/B");
    fs::create_directories("top/.hidden");
    fs::create_directories("top/SGF");
    fs::create_directories("top/sgf");
    fs::create_directories("outside");
    for (const char* path : {"top/z.ugf", "top/m.UGF", "top/b/y.ugf", "top/b/inner/x.ugf", "top/a/w.ugf", "top/B/v.ugf",
                             "top/.hidden/h.ugf", "top/SGF/o.ugf", "top/sgf/s.ugf", "top/.hidden.ugf", "top/notes.txt",
                             "outside/u.ugf"}) {
        testing::writeFile(path, "x");
    }
    fs::create_directory_symlink("../outside", "top/linked");
    fs::create_symlink("z.ugf", "top/link.ugf");
    fs::create_symlink("gone", "top/dangling.ugf");
    fs::create_directory("top/folder.ugf");
    ASSERT_EQ(::mkfifo("top/pipe.ugf", 0600), 0);

    const TreeScan scan = scanTree("top");
    // Byte order: upper case before lower case.
    const std::vector<std::string> expected = {
        "top/dangling.ugf", "top/link.ugf", "top/m.UGF",   "top/z.ugf",
        "top/B/v.ugf",      "top/a/w.ugf",  "top/b/y.ugf", "top/b/inner/x.ugf",
        "top/sgf/s.ugf",
    };
    EXPECT_EQ(pathsOf(scan.records), expected);
    EXPECT_TRUE(scan.namesTooLong.empty());
    EXPECT_TRUE(scan.foldersNotListed.empty());
}

// All 1500 names have the same width, so byte order equals creation order. Every one is taken,
// well past the table's 500, each with folder ".".
TEST(ScanTree, TakesEveryRecordOfAFolderPastTheTablesLimit)
{
    testing::TemporaryFolder folder;
    std::vector<std::string> expected;
    for (int n = 0; n < 1500; ++n) {
        const std::string name = "r" + std::to_string(10000 + n) + ".ugf";
        testing::writeFile(name, "x");
        expected.push_back(name);
    }
    const TreeScan scan = scanTree(".");
    EXPECT_EQ(pathsOf(scan.records), expected);
    EXPECT_TRUE(std::ranges::all_of(scan.records, [](const BatchRecord& record) { return record.folder == "."; }));
}

// A name too long is noted with its full path instead of being taken. A folder that cannot be
// listed is noted by its path, with no records.
TEST(ScanTree, NotesNamesTooLongAndFoldersThatCannotBeListed)
{
    testing::TemporaryFolder folder;
    fs::create_directories("top/deep");
    const std::string tooLong = std::string(196, 'b') + ".ugf";
    testing::writeFile("top/deep/" + tooLong, "x");
    testing::writeFile("top/deep/" + std::string(195, 'a') + ".ugf", "x");

    const TreeScan scan = scanTree("top");
    EXPECT_EQ(pathsOf(scan.records), std::vector<std::string>{"top/deep/" + std::string(195, 'a') + ".ugf"});
    EXPECT_EQ(pathsOf(scan.namesTooLong), std::vector<std::string>{"top/deep/" + tooLong});

    const TreeScan missing = scanTree("missing");
    EXPECT_TRUE(missing.records.empty());
    EXPECT_EQ(missing.foldersNotListed, std::vector<std::string>{"missing"});
}

}  // namespace
}  // namespace ugf2sgf
