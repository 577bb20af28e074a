#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "batch/failures.h"
#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view emptyRecordOutput = "(;GM[1]FF[1]SZ[19]\r\n)";

// A table filled in a known order, as the scan would have left it.
struct Table {
    explicit Table(const std::vector<std::string>& names)
    {
        for (const auto& name : names) {
            std::ranges::copy(name, (*fileTable)[static_cast<std::size_t>(fileCount++)].begin());
        }
    }
    void run(RecordTextBuffer& buffer) const
    {
        runBatch(*fileTable, fileCount, buffer, [&buffer] { convertBufferedRecord(buffer); });
    }
    std::unique_ptr<FileTableArray> fileTable = std::make_unique<FileTableArray>();
    std::int32_t fileCount = 0;
};

template <typename Failure>
std::string failureOf(const Table& table, RecordTextBuffer& buffer)
{
    try {
        table.run(buffer);
    } catch (const Failure& failure) {
        return failure.Message();
    }
    return "(no failure)";
}

TEST(OutputName, IsTheInputNameLessItsLastThreeBytesWithSgfInTheOutputFolder)
{
    struct Case {
        std::string_view inputName, outputName;
    };
    const Case cases[] = {
        {"game.ugf", "./SGF/game.sgf"},
        {"GAME.UGF", "./SGF/GAME.sgf"},
        {"game.ugfx", "./SGF/game.usgf"},
        {"\x8a\xfa\x95\x97.ugf", "./SGF/\x8a\xfa\x95\x97.sgf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outputNameFor(c.inputName), c.outputName);
    }
}

TEST(RunBatch, ConvertsEveryRecordIntoTheOutputFolderAndLeavesOtherFilesAlone)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", "");
    testing::writeFile("B.UGF", "[Header]\nLang=JP\n");
    fs::create_directory("SGF");
    testing::writeFile("SGF/a.sgf", std::string(100, 'o'));
    testing::writeFile("SGF/notes.txt", "mine");

    RecordTextBuffer buffer;
    Table({"a.ugf", "B.UGF"}).run(buffer);

    EXPECT_EQ(testing::readFile("SGF/a.sgf"), emptyRecordOutput);
    EXPECT_EQ(testing::readFile("SGF/B.sgf"), emptyRecordOutput);
    EXPECT_EQ(testing::readFile("SGF/notes.txt"), "mine");
    EXPECT_EQ(testing::readFile("B.UGF"), "[Header]\nLang=JP\n");
    EXPECT_EQ(buffer.text(), "");
}

TEST(RunBatch, MakesTheOutputFolderBeforeLookingAtAnyRecord)
{
    testing::TemporaryFolder folder;
    RecordTextBuffer buffer;
    Table({}).run(buffer);
    EXPECT_TRUE(fs::is_directory("SGF"));  // the folder is made before the records are looked at
}

TEST(RunBatch, WorksFromTheLastSlotDownAndStopsAtTheFirstFailure)
{
    testing::TemporaryFolder folder;
    for (const char* name : {"s0.ugf", "s2.ugf", "s3.ugf"}) {
        testing::writeFile(name, "");
    }
    RecordTextBuffer buffer;
    const Table table({"s0.ugf", "s1.ugf", "s2.ugf", "s3.ugf"});  // s1.ugf is gone since the scan
    EXPECT_EQ(failureOf<EFOpenError>(table, buffer), "ﾌｧｲﾙ s1.ugf は開けません");
    EXPECT_TRUE(fs::exists("SGF/s3.sgf"));
    EXPECT_TRUE(fs::exists("SGF/s2.sgf"));
    EXPECT_FALSE(fs::exists("SGF/s0.sgf"));

    testing::writeFile("s1.ugf", "");  // the next run starts again from the last slot
    table.run(buffer);
    EXPECT_TRUE(fs::exists("SGF/s0.sgf"));
}

TEST(RunBatch, FailsToCreateTheFirstOutputWhenAFileNamedSgfIsInTheWay)
{
    testing::TemporaryFolder folder;
    testing::writeFile("SGF", "not a folder");
    testing::writeFile("game.ugf", "");
    RecordTextBuffer buffer;
    EXPECT_EQ(failureOf<EFCreateError>(Table({"game.ugf"}), buffer), "ﾌｧｲﾙ ./SGF/game.sgf を作成できません");
    EXPECT_EQ(testing::readFile("SGF"), "not a folder");
    EXPECT_EQ(buffer.text(), emptyRecordOutput);  // the buffer keeps the record's converted text
}

TEST(RunBatch, LeavesAReadOnlyOutputAsItWasAndConvertsNoFurther)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", "");
    testing::writeFile("b.ugf", "");
    fs::create_directory("SGF");
    testing::writeFile("SGF/b.sgf", "old b");
    fs::permissions("SGF/b.sgf", fs::perms::owner_read);
    RecordTextBuffer buffer;
    EXPECT_EQ(failureOf<EFCreateError>(Table({"a.ugf", "b.ugf"}), buffer), "ﾌｧｲﾙ ./SGF/b.sgf を作成できません");
    EXPECT_EQ(testing::readFile("SGF/b.sgf"), "old b");
    EXPECT_FALSE(fs::exists("SGF/a.sgf"));
    EXPECT_EQ(std::distance(fs::directory_iterator("SGF"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace ugf2sgf
