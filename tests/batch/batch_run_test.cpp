/*
 * Tests runBatch. Each record becomes an SGF file in an SGF folder beside it. The tests cover the
 * order of the work, stopping at the first failure or going past it, never replacing an output
 * written earlier in the same run, and several jobs matching one. Table fills a file table as a
 * folder scan would and runs it through recordsOfTable. failureOf expects a run to throw.
 * messageOf reads a failure that an outcome holds as an exception_ptr. The record reports these
 * tests collect also show which records were reached and in what order.
 */
#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/failures.h"
#include "batch/file_table.h"
#include "support/failure_message.h"
#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

namespace fs = std::filesystem;

// An empty record and a header-only record both convert to this, with CRLF line ends.
constexpr std::string_view emptyRecordOutput = "(;GM[1]FF[1]SZ[19]\r\n)";

// A table filled in a known order, as the scan would have left it.
struct Table {
    // make_unique value-initialises the array, so each slot is zero-filled. The copied name is
    // therefore ended by the zero bytes already after it, as long as it is shorter than the slot.
    explicit Table(const std::vector<std::string>& names)
    {
        for (const auto& name : names) {
            std::ranges::copy(name, (*fileTable)[static_cast<std::size_t>(fileCount++)].begin());
        }
    }
    void run(const BatchOptions& options = {}, const OutcomeReport& report = {}) const
    {
        runBatch(recordsOfTable(".", *fileTable, fileCount), options, report);
    }
    // Filled slots run from 0 to fileCount - 1; the run takes no other slots.
    std::unique_ptr<FileTableArray> fileTable = std::make_unique<FileTableArray>();
    std::int32_t fileCount = 0;
};

// Runs with default options, which stop at the first failure. It expects that failure to be of
// type Failure and returns its message.
template <typename Failure>
std::string failureOf(const Table& table)
{
    return testing::messageOf<Failure>([&table] { table.run(); });
}

// An outcome stores its failure as an exception_ptr; rethrowing it is how its message is read.
std::string messageOf(const std::exception_ptr& failure)
{
    return testing::messageOf<Exception>([&failure] { std::rethrow_exception(failure); });
}

// The old 100-byte a.sgf is replaced whole by the shorter output, with no bytes left over from
// before. Other files in SGF and the records themselves stay as they were.
TEST(RunBatch, ConvertsEveryRecordIntoTheOutputFolderAndLeavesOtherFilesAlone)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", "");
    testing::writeFile("B.UGF", "[Header]\nLang=JP\n");
    fs::create_directory("SGF");
    testing::writeFile("SGF/a.sgf", std::string(100, 'o'));
    testing::writeFile("SGF/notes.txt", "mine");

    Table({"a.ugf", "B.UGF"}).run();

    EXPECT_EQ(testing::readFile("SGF/a.sgf"), emptyRecordOutput);
    EXPECT_EQ(testing::readFile("SGF/B.sgf"), emptyRecordOutput);
    EXPECT_EQ(testing::readFile("SGF/notes.txt"), "mine");
    EXPECT_EQ(testing::readFile("B.UGF"), "[Header]\nLang=JP\n");
}

// Even though the only record fails to open, SGF exists afterwards, so the folder is made before
// any record is read.
TEST(RunBatch, MakesTheOutputFolderBeforeLookingAtAnyRecord)
{
    testing::TemporaryFolder folder;
    EXPECT_EQ(failureOf<EFOpenError>(Table({"gone.ugf"})), "ﾌｧｲﾙ gone.ugf は開けません");
    EXPECT_TRUE(fs::is_directory("SGF"));  // the folder is made before the records are looked at

    Table({}).run();  // no records, no folder to make
}

// The records' folder is only named, never entered: outputs go to games/2020/SGF and no SGF
// appears in the current folder. The report sees the missing record's failure before runBatch
// throws it.
TEST(RunBatch, WorksInTheRecordsFolderWithoutEnteringIt)
{
    testing::TemporaryFolder folder;
    fs::create_directories("games/2020");
    testing::writeFile("games/2020/a.ugf", "");
    const BatchRecord records[] = {{"games/2020", "a.ugf"}, {"games/2020", "gone.ugf"}};
    std::vector<std::string> reported;
    try {
        runBatch(records, {}, [&reported](const RecordOutcome& outcome) {
            reported.push_back(outcome.record.name + (outcome.failure ? ": " + messageOf(outcome.failure) : ""));
        });
        ADD_FAILURE() << "the missing record did not fail";
    } catch (const EFOpenError&) {
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"a.ugf", "gone.ugf: ﾌｧｲﾙ gone.ugf は開けません"}));
    EXPECT_EQ(testing::readFile("games/2020/SGF/a.sgf"), emptyRecordOutput);
    EXPECT_FALSE(fs::exists("SGF"));
}

// With goOnPastFailure, the missing b.ugf is only reported; a and c are still written and nothing
// is thrown.
TEST(RunBatch, GoesOnPastAFailureWhenAskedAndReportsEachOutcome)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", "");
    testing::writeFile("c.ugf", "");
    const BatchRecord records[] = {{".", "a.ugf"}, {".", "b.ugf"}, {".", "c.ugf"}};
    std::vector<std::string> failed;
    runBatch(records, {.goOnPastFailure = true}, [&failed](const RecordOutcome& outcome) {
        if (outcome.failure) {
            failed.push_back(messageOf(outcome.failure));
        }
    });
    EXPECT_EQ(failed, std::vector<std::string>{"ﾌｧｲﾙ b.ugf は開けません"});
    EXPECT_TRUE(fs::exists("SGF/a.sgf"));
    EXPECT_TRUE(fs::exists("SGF/c.sgf"));
}

// Both names map to SGF/a.sgf. a.ugf sits in the last slot and is done first, so a.UGF then fails
// to create the file instead of replacing it. Test 473 shows that outputs from earlier runs are
// still replaced.
TEST(RunBatch, NeverReplacesAnOutputWrittenInTheSameRun)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", "PlayerB=First\n");
    testing::writeFile("a.UGF", "PlayerB=Second\n");
    const Table table({"a.UGF", "a.ugf"});  // the last slot is converted first
    EXPECT_EQ(failureOf<EFCreateError>(table), "ﾌｧｲﾙ ./SGF/a.sgf を作成できません");
    EXPECT_EQ(testing::readFile("SGF/a.sgf"), "(;GM[1]FF[1]SZ[19]\r\nPB[First]\r\n)");
}

// The work order is s3, then s2, then s1, which fails, so s0 is never reached. The second run
// starts again from s3 and replaces the outputs the first run left, because they were not written
// in this run.
TEST(RunBatch, WorksFromTheLastSlotDownAndStopsAtTheFirstFailure)
{
    testing::TemporaryFolder folder;
    for (const char* name : {"s0.ugf", "s2.ugf", "s3.ugf"}) {
        testing::writeFile(name, "");
    }
    const Table table({"s0.ugf", "s1.ugf", "s2.ugf", "s3.ugf"});  // s1.ugf is gone since the scan
    EXPECT_EQ(failureOf<EFOpenError>(table), "ﾌｧｲﾙ s1.ugf は開けません");
    EXPECT_TRUE(fs::exists("SGF/s3.sgf"));
    EXPECT_TRUE(fs::exists("SGF/s2.sgf"));
    EXPECT_FALSE(fs::exists("SGF/s0.sgf"));

    testing::writeFile("s1.ugf", "");  // the next run starts again from the last slot
    table.run();
    EXPECT_TRUE(fs::exists("SGF/s0.sgf"));
}

// A plain file named SGF makes the first create fail, and that file is left as it was.
TEST(RunBatch, FailsToCreateTheFirstOutputWhenAFileNamedSgfIsInTheWay)
{
    testing::TemporaryFolder folder;
    testing::writeFile("SGF", "not a folder");
    testing::writeFile("game.ugf", "");
    EXPECT_EQ(failureOf<EFCreateError>(Table({"game.ugf"})), "ﾌｧｲﾙ ./SGF/game.sgf を作成できません");
    EXPECT_EQ(testing::readFile("SGF"), "not a folder");
}

// b.ugf is in the last slot, so it goes first. Its read-only output makes it fail, so a.ugf is
// never converted and SGF still holds only b.sgf.
TEST(RunBatch, LeavesAReadOnlyOutputAsItWasAndConvertsNoFurther)
{
    testing::TemporaryFolder folder;
    testing::writeFile("a.ugf", "");
    testing::writeFile("b.ugf", "");
    fs::create_directory("SGF");
    testing::writeFile("SGF/b.sgf", "old b");
    fs::permissions("SGF/b.sgf", fs::perms::owner_read);
    EXPECT_EQ(failureOf<EFCreateError>(Table({"a.ugf", "b.ugf"})), "ﾌｧｲﾙ ./SGF/b.sgf を作成できません");
    EXPECT_EQ(testing::readFile("SGF/b.sgf"), "old b");
    EXPECT_FALSE(fs::exists("SGF/a.sgf"));
    EXPECT_EQ(std::distance(fs::directory_iterator("SGF"), fs::directory_iterator()), 1);
}

// Each outcome as a line: the record's path, and its failure's message if it failed.
std::vector<std::string> outcomesOf(std::span<const BatchRecord> records, const BatchOptions& options)
{
    // Lines are added in the order the report is called, which is how the several-thread test
    // checks the order of reports.
    std::vector<std::string> outcomes;
    runBatch(records, options, [&outcomes](const RecordOutcome& outcome) {
        outcomes.push_back(pathInFolder(outcome.record.folder, outcome.record.name)
                           + (outcome.failure ? ": " + messageOf(outcome.failure) : ""));
    });
    return outcomes;
}

// Three folders of records whose outputs differ, with failures of each kind among them: gone
// records, a read-only output, and two records that claim one output.
std::vector<BatchRecord> recordsWithFailuresAmongThem(const fs::path& root)
{
    // Each folder gets g0 to g39 plus g1.UGF, 41 records in all. The records g5, g18 and g31 are
    // missing (n % 13 == 5), g7.sgf is read-only, and g1.UGF comes last, so g1.ugf claims g1.sgf
    // first.
    std::vector<BatchRecord> records;
    for (const char* part : {"one", "two", "three"}) {
        const std::string folder = (root / part).string();
        fs::create_directories(folder + "/SGF");
        for (int n = 0; n < 40; ++n) {
            const std::string name = "g" + std::to_string(n) + ".ugf";
            if (n % 13 != 5) {
                testing::writeFile(folder + "/" + name, "PlayerB=" + std::string(part) + std::to_string(n) + "\n");
            }
            records.push_back({folder, name});
        }
        testing::writeFile(folder + "/SGF/g7.sgf", "read-only");
        fs::permissions(folder + "/SGF/g7.sgf", fs::perms::owner_read);
        testing::writeFile(folder + "/g1.UGF", "PlayerB=claims g1\n");
        records.push_back({folder, "g1.UGF"});
    }
    return records;
}

// The run with one job is the reference. Every other job count must leave the same files and
// report the same outcome lines in the same list order. Outcome 5 is one/g5.ugf because outcomes
// follow the list.
TEST(RunBatchOnSeveralThreads, WritesTheSameOutputsAndReportsTheSameOutcomesInListOrderAsOneThread)
{
    testing::TemporaryFolder folder;
    std::map<std::string, std::string> treeOfOneJob;
    std::vector<std::string> outcomesOfOneJob;
    for (const unsigned jobs : {1U, 2U, 4U, 16U}) {
        const fs::path root = folder.path() / ("jobs" + std::to_string(jobs));
        const auto records = recordsWithFailuresAmongThem(root);
        const auto outcomes = outcomesOf(records, {.goOnPastFailure = true, .jobs = jobs});
        const auto tree = testing::filesBelow(root);
        if (jobs == 1) {
            treeOfOneJob = tree;
            outcomesOfOneJob = outcomes;
            ASSERT_EQ(outcomes.size(), records.size());
            EXPECT_EQ(tree.at("two/SGF/g1.sgf"), "(;GM[1]FF[1]SZ[19]\r\nPB[two1]\r\n)");  // the first claim wins
            EXPECT_EQ(tree.at("two/SGF/g7.sgf"), "read-only");
            EXPECT_EQ(outcomes[5], (root / "one/g5.ugf").string() + ": ﾌｧｲﾙ g5.ugf は開けません");
            // The last record is three/g1.UGF, and it fails because g1.ugf already wrote g1.sgf in
            // this run.
            EXPECT_EQ(outcomes.back(), (root / "three/g1.UGF").string() + ": ﾌｧｲﾙ ./SGF/g1.sgf を作成できません");
        } else {
            EXPECT_EQ(tree, treeOfOneJob) << jobs << " jobs";
            std::vector<std::string> sameNames;
            for (std::string outcome : outcomes) {
                // The folder names differ in length (jobs16 against jobs1), so replacing the root
                // prefix lets the lines be compared.
                sameNames.push_back(outcome.replace(0, root.string().size(), (folder.path() / "jobs1").string()));
            }
            EXPECT_EQ(sameNames, outcomesOfOneJob) << jobs << " jobs";
        }
    }
}

// Without goOnPastFailure, asking for 4 jobs changes nothing. The 100 records before the gap are
// converted, r1100 fails, and it is reported, which makes 101 reports. No record after it is
// converted.
TEST(RunBatchOnSeveralThreads, IsNotUsedByABatchThatStopsAtItsFirstFailure)
{
    testing::TemporaryFolder folder;
    std::vector<BatchRecord> records;
    for (int n = 0; n < 200; ++n) {
        const std::string name = "r" + std::to_string(1000 + n) + ".ugf";
        if (n != 100) {
            testing::writeFile(name, "");
        }
        records.push_back({".", name});
    }
    std::vector<std::string> reported;
    try {
        runBatch(records, {.jobs = 4}, [&reported](const RecordOutcome& outcome) { reported.push_back(outcome.record.name); });
        ADD_FAILURE() << "the missing record did not fail";
    } catch (const EFOpenError& failure) {
        EXPECT_EQ(failure.Message(), "ﾌｧｲﾙ r1100.ugf は開けません");
    }
    EXPECT_EQ(reported.size(), 101U);
    EXPECT_EQ(std::distance(fs::directory_iterator("SGF"), fs::directory_iterator()), 100);
    EXPECT_FALSE(fs::exists("SGF/r1101.sgf"));
}

// The report throws on its third call. runBatch passes that exception on, and no job reports
// anything after it.
TEST(RunBatchOnSeveralThreads, EndsWhenTheReportThrowsAndPassesTheThrowOn)
{
    testing::TemporaryFolder folder;
    std::vector<BatchRecord> records;
    for (int n = 0; n < 100; ++n) {
        testing::writeFile("r" + std::to_string(n) + ".ugf", "");
        records.push_back({".", "r" + std::to_string(n) + ".ugf"});
    }
    std::size_t reports = 0;
    const auto throwingReport = [&reports](const RecordOutcome&) {
        if (++reports == 3) {
            throw std::runtime_error("the report broke");
        }
    };
    EXPECT_THROW(runBatch(records, {.goOnPastFailure = true, .jobs = 4}, throwingReport), std::runtime_error);
    // The count stays 3, so no other thread called the report once the throw had happened.
    EXPECT_EQ(reports, 3U);  // nothing is reported after the throw
}

}  // namespace
}  // namespace ugf2sgf
