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

struct Scan {
    std::unique_ptr<FileTableArray> fileTable = std::make_unique<FileTableArray>();
    std::int32_t fileCount = scanInputs(".", *fileTable);

    std::vector<std::string> names() const
    {
        std::vector<std::string> taken;
        for (std::int32_t slot = 0; slot < fileCount; ++slot) {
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

TEST(RecordPattern, MatchesTheUgfEndingInAnyLetterCase)
{
    for (const char* name : {"game.ugf", "GAME.UGF", "Game.Ugf", "a.b.uGf", "x.ugf"}) {
        EXPECT_TRUE(matchesRecordPattern(name)) << name;
    }
    for (const char* name : {"game.ugfx", "game.sgf", "gameugf", "ugf", ".ugf", "game.ugf.bak", ""}) {
        EXPECT_FALSE(matchesRecordPattern(name)) << name;
    }
}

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

TEST(ScanInputs, KeepsOneNameInItsSlotFollowedByZeros)
{
    testing::TemporaryFolder folder;
    testing::writeFile("game.ugf", "x");
    Scan scan;
    ASSERT_EQ(scan.fileCount, 1);
    const FileTableSlot& slot = (*scan.fileTable)[0];
    EXPECT_EQ(std::string(slot.data(), 8), "game.ugf");
    EXPECT_TRUE(std::all_of(slot.begin() + 8, slot.end(), [](char byte) { return byte == '\0'; }));
}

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
    const std::string longest(195, 'a');  // 199 bytes with ".ugf": still fits with its zero byte
    const std::string tooLong(196, 'b');
    testing::writeFile(longest + ".ugf", "x");
    testing::writeFile(tooLong + ".ugf", "x");
    testing::writeFile("short.ugf", "x");
    const std::set<std::string> expected = {longest + ".ugf", "short.ugf"};
    EXPECT_EQ(Scan().nameSet(), expected);
}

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
        listed.resize(500);

        const Scan scan;
        EXPECT_EQ(scan.fileCount, 500) << files << " files";
        EXPECT_EQ(scan.names(), listed) << files << " files";
    }
}

}  // namespace
}  // namespace ugf2sgf
