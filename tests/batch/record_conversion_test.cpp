#include "batch/record_conversion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "batch/failures.h"
#include "batch/utf8_output.h"
#include "conversion/convert_record.h"
#include "platform/file_content_test_switch.h"
#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

template <typename Failure>
std::string failureOf(std::string_view recordName)
{
    try {
        convertRecordFile({".", std::string(recordName)}, OutputEncoding::codePage932);
    } catch (const Failure& failure) {
        return failure.Message();
    }
    return "(no failure)";
}

void convert(std::string_view recordName)
{
    convertRecordFile({".", std::string(recordName)}, OutputEncoding::codePage932);
}

TEST(ConvertRecordFile, ConvertsTheRecordWithCrLfLineBreaksUpToItsFirstZeroByte)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    testing::writeFile("game.ugf", "[Data]\nPD,\rDP,\r\n\0tail\r\nQQ,\r\n"sv);
    convert("game.ugf");
    EXPECT_EQ(testing::readFile("SGF/game.sgf"), "(;GM[1]FF[1]SZ[19]\r\n;B[pd];W[dp])");
}

// The SGF text is written exactly as made: a CR kept by a double-byte character stays as it is.
TEST(ConvertRecordFile, WritesTheSgfTextByteForByteOverTheOldOutput)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    testing::writeFile("SGF/game.sgf", std::string(500, 'o'));
    testing::writeFile("game.ugf", "Place=a\x83\rb\x83\x5c\r\n\0Title=Cut\r\n"sv);
    convert("game.ugf");
    EXPECT_EQ(testing::readFile("SGF/game.sgf"), "(;GM[1]FF[1]SZ[19]\r\nPC[a\x83\rb\x83\x5c]\r\n)");
}

// An output many times the size of the buffer it passes through arrives whole and in order.
TEST(ConvertRecordFile, WritesAnOutputLargerThanItsBufferWhole)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    std::string record = "Title=" + std::string(700'000, ']') + "x\r\nPlace=" + std::string(700'000, '\\') + "\r\n[Data]\r\n";
    for (int move = 0; move < 200'000; ++move) {
        record += static_cast<char>('A' + move % 19);
        record += static_cast<char>('A' + move / 19 % 19);
        record += ",B1,0\r\n";
    }
    testing::writeFile("game.ugf", record);
    convert("game.ugf");
    const std::string output = testing::readFile("SGF/game.sgf");
    EXPECT_GT(output.size(), 3 * SgfOutput::largestPieceSize);
    EXPECT_TRUE(output == convertRecord(record)) << "the output differs from the conversion of the record";
}

// Records long enough for their move list to be made in two halves at once. The later half is
// written where it is expected to start, and moved when the earlier half comes out longer (an
// escaped coordinate) or dropped when the list ends in the earlier half; in UTF-8 it is held in a
// scratch file. The file holds the whole text in order, and nothing else is left in the folder.
struct LongRecordCase {
    std::string name;
    std::function<std::string(int move)> moveLine;
};

void PrintTo(const LongRecordCase& longRecordCase, std::ostream* stream)
{
    *stream << longRecordCase.name;
}

class LongRecords : public ::testing::TestWithParam<LongRecordCase> {};

std::string usualMoveLine(int move)
{
    std::string line{static_cast<char>('A' + move % 19), static_cast<char>('A' + move / 19 % 19)};
    line += move % 2 == 0 ? ",B" : ",W";
    return line + std::to_string(move) + ",12";
}

TEST_P(LongRecords, AreWrittenWholeAndInOrder)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    std::string record = "PlayerB=\x83\x5C\x83\x93,1d,0,\r\n[Data]\r\n";
    for (int move = 0; move < 700'000; ++move) {
        record += GetParam().moveLine(move) + "\r\n";
    }
    testing::writeFile("game.ugf", record);
    const std::string sgfText = convertRecord(record);

    convert("game.ugf");
    EXPECT_TRUE(testing::readFile("SGF/game.sgf") == sgfText) << "the output differs from the conversion of the record";
    convertRecordFile({".", "game.ugf"}, OutputEncoding::utf8);
    EXPECT_TRUE(testing::readFile("SGF/game.sgf") == utf8Output(sgfText)) << "the UTF-8 output differs";
    EXPECT_EQ(std::distance(fs::directory_iterator("SGF"), fs::directory_iterator()), 1);
}

INSTANTIATE_TEST_SUITE_P(
    MoveLists, LongRecords,
    ::testing::Values(LongRecordCase{"UsualNodes", usualMoveLine},
                      LongRecordCase{"DoubleByteCoordinates",
                                     [](int move) { return move % 97 == 5 ? usualMoveLine(move).replace(1, 1, "\x83") : usualMoveLine(move); }},
                      LongRecordCase{"EscapedCoordinatesEarly",
                                     [](int move) { return move < 1000 && move % 3 == 0 ? usualMoveLine(move).replace(0, 2, "]\\") : usualMoveLine(move); }},
                      LongRecordCase{"ListEndsEarly", [](int move) { return move == 100'000 ? std::string("P,") : usualMoveLine(move); }}),
    [](const ::testing::TestParamInfo<LongRecordCase>& info) { return info.param.name; });

TEST(ConvertRecordFile, FailsToOpenWhatIsNotARecordAndWritesNothing)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    fs::create_directory("folder.ugf");
    fs::create_symlink("gone.ugf", "dangling.ugf");
    for (const char* name : {"missing.ugf", "folder.ugf", "dangling.ugf"}) {
        EXPECT_EQ(failureOf<EFOpenError>(name), std::string("ﾌｧｲﾙ ") + name + " は開けません");
    }
    EXPECT_TRUE(fs::is_empty("SGF"));
}

TEST(ConvertRecordFile, RefusesARecordBeyondTheCapacityWithoutReadingIt)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    testing::writeFile("huge.ugf", "");
    ASSERT_EQ(::truncate("huge.ugf", static_cast<off_t>(recordTextCapacity) + 1), 0);  // sparse: no disk used
    EXPECT_EQ(failureOf<EInvalidOperation>("huge.ugf"), "文字列の大きさが ﾒﾓ の制限を越えました");
    EXPECT_TRUE(fs::is_empty("SGF"));
}

TEST(ConvertRecordFile, RefusesARecordThatOutgrowsTheCapacityWhenItsLineBreaksAreMadeCrLf)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    const std::size_t lines = recordTextCapacity / 2 + 1;  // within capacity as read, over it with CR LF
    testing::writeFile("lines.ugf", std::string(lines, '\n'));
    EXPECT_EQ(failureOf<EInvalidOperation>("lines.ugf"), "文字列の大きさが ﾒﾓ の制限を越えました");
    EXPECT_TRUE(fs::is_empty("SGF"));
}

TEST(ConvertRecordFile, FailsToCreateAReadOnlyOrFolderlessOutputAndLeavesItAsItWas)
{
    testing::TemporaryFolder folder;
    testing::writeFile("game.ugf", "Place=Hall\r\n");
    EXPECT_EQ(failureOf<EFCreateError>("game.ugf"), "ﾌｧｲﾙ ./SGF/game.sgf を作成できません");  // no SGF folder

    fs::create_directory("SGF");
    testing::writeFile("SGF/game.sgf", "old");
    fs::permissions("SGF/game.sgf", fs::perms::owner_read);
    EXPECT_EQ(failureOf<EFCreateError>("game.ugf"), "ﾌｧｲﾙ ./SGF/game.sgf を作成できません");
    EXPECT_EQ(testing::readFile("SGF/game.sgf"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator("SGF"), fs::directory_iterator()), 1);
}

// The size the record is cut to by another program, just after it was mapped and before the
// conversion reads it.
std::size_t sizeAfterTheCut = 0;

void cutTheRecord(const std::string& path)
{
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(sizeAfterTheCut)), 0);
}

// A record cut short while it is converted (to nothing, within it, by its last byte, which raises
// no fault) fails as one that cannot be read, in either output, and leaves the old output as it
// was and no new one.
TEST(ConvertRecordFile, FailsToOpenARecordCutWhileItIsConvertedAndKeepsTheOldOutput)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    std::string record = "Title=Cut\r\n[Data]\r\n";
    while (record.size() < 300'000) {
        record += "PD,B1,0\r\nDP,W2,0\r\n";
    }
    testing::writeFile("game.ugf", record);
    convert("game.ugf");
    ASSERT_EQ(testing::readFile("SGF/game.sgf"), convertRecord(record)) << "the record does not convert as it stands";

    platform::callAfterMappingAFile(cutTheRecord);
    for (const OutputEncoding encoding : {OutputEncoding::codePage932, OutputEncoding::utf8}) {
        for (const std::size_t newSize : {std::size_t{0}, record.size() / 2, record.size() - 1}) {
            testing::writeFile("game.ugf", record);
            testing::writeFile("SGF/game.sgf", "old");
            sizeAfterTheCut = newSize;
            std::string failure = "(no failure)";
            try {
                convertRecordFile({".", "game.ugf"}, encoding);
            } catch (const EFOpenError& open) {
                failure = open.Message();
            }
            EXPECT_EQ(failure, "ﾌｧｲﾙ game.ugf は開けません") << "cut to " << newSize;
            EXPECT_EQ(testing::readFile("SGF/game.sgf"), "old") << "cut to " << newSize;
            EXPECT_EQ(std::distance(fs::directory_iterator("SGF"), fs::directory_iterator()), 1) << "cut to " << newSize;
        }
    }
    platform::callAfterMappingAFile(nullptr);
}

}  // namespace
}  // namespace ugf2sgf
