/*
 * Replays every record of the sample folder and of the fuzz corpus folder through conversionFault,
 * one parameterised test per file, and checks that each folder still holds at least a minimum
 * number of records. regressionRecords builds the list twice, once when the suite is instantiated
 * and again in the contents test, and testName turns each path into a test name.
 */
#include "conversion_check.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ugf2sgf::testing {
namespace {

// Both folders come from compile definitions; if one cannot be opened, directory_iterator throws
// instead of yielding nothing, so a wrong folder cannot quietly leave the suite empty.
constexpr std::string_view examplesFolder = UGF2SGF_EXAMPLES_FOLDER;
constexpr std::string_view corpusFolder = UGF2SGF_FUZZ_CORPUS_FOLDER;

// The fuzzer's seeds are the sample records and the committed corpus (hand-made records and every
// finding), so the suite replays each of them on every run.
std::vector<std::filesystem::path> regressionRecords()
{
    std::vector<std::filesystem::path> records;
    for (const std::string_view folder : {examplesFolder, corpusFolder}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            // Dot-files are skipped, so hidden entries in either folder never become test cases.
            if (entry.is_regular_file() && !name.starts_with('.')) {
                records.push_back(entry.path());
            }
        }
    }
    // Sorting gives the parameters, and so the test indices, one fixed order whatever order the
    // folders list in.
    std::sort(records.begin(), records.end());
    return records;
}

class RegressionCorpus : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(RegressionCorpus, ConvertsSoundlyAndAsTheLiteralConversion)
{
    EXPECT_EQ(conversionFault(readFile(GetParam())), "");
}

std::string testName(const ::testing::TestParamInfo<std::filesystem::path>& info)
{
    // The parent folder's name keeps a sample and a corpus file of the same name apart; for
    // example "seeds/a-b.ugf" becomes "seeds_a-b.ugf" here and "seeds_a_b_ugf" after the next
    // line.
    std::string name = info.param.parent_path().filename().string() + "_" + info.param.filename().string();
    // Test names may hold only letters, digits and underscores; the byte is taken as unsigned char
    // so that isalnum never sees a negative value.
    std::replace_if(name.begin(), name.end(), [](unsigned char byte) { return std::isalnum(byte) == 0; }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Records, RegressionCorpus, ::testing::ValuesIn(regressionRecords()), testName);

TEST(RegressionCorpusContents, HoldsTheSampleRecordsAndTheHandMadeOnes)
{
    const auto records = regressionRecords();
    const auto countIn = [&](std::string_view folder) {
        return std::count_if(records.begin(), records.end(), [&](const std::filesystem::path& record) {
            return record.parent_path() == std::filesystem::path(folder);
        });
    };
    // Lower bounds rather than exact counts, so findings can be added freely, while an emptied or
    // misplaced folder still fails.
    EXPECT_GE(countIn(examplesFolder), 4);
    EXPECT_GE(countIn(corpusFolder), 5);
}

}  // namespace
}  // namespace ugf2sgf::testing
