#include "batch/utf8_output.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"
#include "conversion/convert_record.h"
#include "support/temporary_folder.h"
#include "support/utf8_text.h"

namespace ugf2sgf {
namespace {

// With the UTF-8 option this opening replaces the default one, naming the character set.
constexpr std::string_view opening = "(;GM[1]FF[4]CA[UTF-8]SZ[19]\r\n";
constexpr std::string_view fffd = "\xEF\xBF\xBD";  // U+FFFD, written out in the cases below

// The output of one record converted by the batch with the UTF-8 option.
std::string utf8OutputOfRecord(std::string_view recordText)
{
    // Each call uses its own temporary folder, so the cases never see one another's files.
    testing::TemporaryFolder folder;
    testing::writeFile("game.ugf", recordText);
    const std::vector<BatchRecord> records{{".", "game.ugf"}};
    BatchOptions options;
    options.encoding = OutputEncoding::utf8;
    runBatch(records, options);
    return testing::readFile("SGF/game.sgf");
}

// name is used as the test's suffix and in failure messages.
struct RecordCase {
    std::string name;
    std::string recordText;
    // The output after the opening.
    std::string utf8;
};

// Only the name is printed, so gtest never dumps the record's raw bytes.
void PrintTo(const RecordCase& recordCase, std::ostream* out)
{
    *out << recordCase.name;
}

class Utf8Records : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Utf8Records, ConvertWithTheUtf8OpeningAndEveryCharacterTranscoded)
{
    // Only the part after the opening differs between the cases.
    EXPECT_EQ(utf8OutputOfRecord(GetParam().recordText), std::string(opening) + GetParam().utf8);
}

// Values of "BMemb1=", which is taken whole, and move coordinates.
const std::vector<RecordCase> recordCases = {
    {"Ascii", "BMemb1=Sai 9p\r\n", "PB[Sai 9p]\r\n)"},
    {"EscapedBracketAndBackslash", "BMemb1=a]b\\c\r\n", "PB[a\\]b\\\\c]\r\n)"},
    {"SecondBytesThatAreDelimiters", "BMemb1=\x83\x5C\x83\x5D\r\nWMemb1=\x8F\x5C\x8D\x5D\r\n",
     "PB[ソゾ]\r\nPW[十江]\r\n)"},
    {"HalfWidthKatakana", "BMemb1=\xBB\xB2 \xA1\xDF\r\n", "PB[ｻｲ ｡ﾟ]\r\n)"},
    {"UndefinedPair", "BMemb1=a\x85\x40z\r\n", "PB[a" + std::string(fffd) + "z]\r\n)"},
    {"LeadByteBeforeALoneLineFeed", "BMemb1=a\x81\nz\r\n", "PB[a" + std::string(fffd) + "z]\r\n)"},
    {"UndefinedSingleBytes", "BMemb1=\x80\xA0\xFD\xFE\xFF\r\n", "PB[" + std::string(fffd) + std::string(fffd) +
                                                                 std::string(fffd) + std::string(fffd) +
                                                                 std::string(fffd) + "]\r\n)"},
    // The default output writes "?" for it, so that the closing "]" stays a delimiter.
    {"LoneLeadByteAtAValuesEnd", "Date=2026\x83,Sunday\r\n", "DT[2026?]\r\n)"},
    // The CR is the lead byte's second byte, in the value as in the output: one U+FFFD for both.
    {"LeadByteBeforeTheLineBreak", "BMemb1=Sai\x83\r\nWMemb1=Go\r\n", "PB[Sai" + std::string(fffd) + "]\r\nPW[Go]\r\n)"},
    {"LeadByteBeforeABracket", "BMemb1=\x81]\r\n", "PB[‐]\r\n)"},
    {"DoubleByteCoordinate", "[Data]\r\n\x83\x5C,W1\r\nA\x83,B2\r\n", ";W[ソ];B[a?])"},
    {"GameInformationAndMoves",
     "PlayerB=\x8E\x52\x93\x63,9\x92\x69,0,\r\nPlace=\x93\x8C\x8B\x9E\r\n[Data]\r\nPD,W1\r\nDP,B2\r\n",
     "PB[山田9段]\r\nPC[東京]\r\n;W[pd];B[dp])"},
    {"Empty", "", ")"},
};

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Characters, Utf8Records, ::testing::ValuesIn(recordCases),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.name; });

TEST(Utf8Output, IsValidUtf8)
{
    for (const RecordCase& recordCase : recordCases) {
        // Every case, the U+FFFD ones included, must decode as well-formed UTF-8.
        EXPECT_TRUE(testing::utf8CodePoints(utf8OutputOfRecord(recordCase.recordText)).has_value())
            << recordCase.name;
    }
}

// The default SGF text, given in pieces cut anywhere, the opening and lead bytes included.
TEST(Utf8Output, GivesTheSameTextWhereverThePiecesAreCut)
{
    // The record mixes double-byte pairs, single high bytes, a bracket, a backslash and an
    // undefined byte, across game information and moves.
    const std::string sgfText = convertRecord(
        "PlayerB=\x83\x5C\x83\x93,1d,0,\r\nPlace=\xBB\xB2\x85\x40]\\\x80\r\n[Data]\r\nPD,W1\r\n\x83\x5D,B2\r\n");
    const std::string whole = utf8Output(sgfText);
    ASSERT_TRUE(whole.starts_with(opening));
    const std::string_view text = sgfText;
    // Every pair of cut points is tried, empty pieces included, and each must give the same bytes
    // as converting the whole text at once. So any lead byte parted from its second byte has to be
    // carried into the next append.
    for (std::size_t first = 0; first <= text.size(); ++first) {
        for (std::size_t second = first; second <= text.size(); ++second) {
            Utf8Output output;
            std::string utf8;
            output.append(text.substr(0, first), utf8);
            output.append(text.substr(first, second - first), utf8);
            output.append(text.substr(second), utf8);
            // finish writes out whatever the last append held back.
            output.finish(utf8);
            ASSERT_EQ(utf8, whole) << "cut at " << first << " and " << second;
        }
    }
}

TEST(Utf8Output, LeavesTheDefaultOutputAsItWas)
{
    testing::TemporaryFolder folder;
    const std::string recordText = "BMemb1=\x83\x5C\x83\x5D\r\n[Data]\r\nPD,\r\n";
    testing::writeFile("game.ugf", recordText);
    const std::vector<BatchRecord> records{{".", "game.ugf"}};
    // With the default options, the code page 932 bytes are written untouched under the FF[1]
    // opening.
    runBatch(records, BatchOptions{});
    EXPECT_EQ(testing::readFile("SGF/game.sgf"), "(;GM[1]FF[1]SZ[19]\r\nPB[\x83\x5C\x83\x5D]\r\n;B[pd])");
}

}  // namespace
}  // namespace ugf2sgf
