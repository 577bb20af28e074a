/*
 * Checks convertRecordFile, which reads one record, converts it and writes the SGF file into the
 * SGF subfolder of the record's folder. Problems are thrown as typed failures whose Message() the
 * tests compare. failureOf runs one conversion in the working directory and returns the message of
 * the expected failure type, or "(no failure)" when the conversion completes. RecordLimits lets
 * tests shrink the text capacity and the output buffer, so the limits are reached with small
 * files. FileSizeLimit lowers the process's file size limit so that writes fail as on a full disk.
 * After each failure the tests check the SGF folder still holds only what it held before.
 */
#include "batch/record_conversion.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>

#include "batch/failures.h"
#include "batch/utf8_output.h"
#include "conversion/convert_record.h"
#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Only Failure is caught; any other exception escapes and fails the test, so the thrown type is
// checked as well as the text. The default limits are whatever RecordLimits' member initialisers
// give.
template <typename Failure>
std::string failureOf(std::string_view recordName, const RecordLimits& limits = {})
{
    try {
        convertRecordFile({".", std::string(recordName)}, RecordFolders("."), OutputEncoding::codePage932, limits);
    } catch (const Failure& failure) {
        return failure.Message();
    }
    return "(no failure)";
}

// Uses the default limits and code page 932 output; any failure thrown fails the test.
void convert(std::string_view recordName)
{
    convertRecordFile({".", std::string(recordName)}, RecordFolders("."), OutputEncoding::codePage932);
}

TEST(ConvertRecordFile, ConvertsTheRecordWithCrLfLineBreaksUpToItsFirstZeroByte)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    // A lone LF and a lone CR both end a line, so PD and DP are both moves. Everything after the
    // zero byte, QQ included, is dropped.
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
    // The first CR follows a lead byte, so it is that character's second byte and stays in the
    // value. The old file is longer than the new output, so any leftover byte would show.
    testing::writeFile("game.ugf", "Place=a\x83\rb\x83\x5c\r\n\0Title=Cut\r\n"sv);
    convert("game.ugf");
    EXPECT_EQ(testing::readFile("SGF/game.sgf"), "(;GM[1]FF[1]SZ[19]\r\nPC[a\x83\rb\x83\x5c]\r\n)");
}

// An output many times the size of the buffer it passes through arrives whole and in order, in
// either encoding: pieces cut inside escapes, nodes and double-byte characters.
class OutputThroughASmallBuffer : public ::testing::TestWithParam<std::tuple<std::size_t, OutputEncoding>> {};

TEST_P(OutputThroughASmallBuffer, ArrivesWhole)
{
    // Each parameter pairs a buffer size with an encoding. The smallest size is
    // SgfOutput::smallestPieceSize.
    const auto [bufferSize, encoding] = GetParam();
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    // The 300 closing brackets and 301 backslashes all need escaping, which makes the output
    // pieces end inside escape sequences. The double-byte pairs straddle piece edges too.
    std::string record = "Title=" + std::string(300, ']') + "\x82\xa0\x82\xa2x\r\nPlace=" + std::string(301, '\\') + "\r\n[Data]\r\n";
    // 4,000 moves, with every seventh line carrying a double-byte pair after its comma, make the
    // output far larger than any buffer tried.
    for (int move = 0; move < 4'000; ++move) {
        record += static_cast<char>('A' + move % 19);
        record += static_cast<char>('A' + move / 19 % 19);
        record += move % 7 == 0 ? ",\x82\xa0\r\n" : ",B1,0\r\n";
    }
    testing::writeFile("game.ugf", record);
    convertRecordFile({".", "game.ugf"}, RecordFolders("."), encoding, {.outputBufferSize = bufferSize});
    const std::string output = testing::readFile("SGF/game.sgf");
    // The expected text is the in-memory conversion of the same record, so only the buffered
    // writing path is under test.
    const std::string sgf = convertRecord(record);
    // This ensures the output passed through the buffer at least twenty times its size.
    ASSERT_GT(output.size(), 20 * bufferSize);
    EXPECT_TRUE(output == (encoding == OutputEncoding::utf8 ? utf8Output(sgf) : sgf))
        << "the output differs from the conversion of the record";
}

INSTANTIATE_TEST_SUITE_P(BufferSizes, OutputThroughASmallBuffer,
                         ::testing::Combine(::testing::Values(SgfOutput::smallestPieceSize, 65, 1000),
                                            ::testing::Values(OutputEncoding::codePage932, OutputEncoding::utf8)));

TEST(ConvertRecordFile, FailsToOpenWhatIsNotARecordAndWritesNothing)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    fs::create_directory("folder.ugf");
    // A missing file, a folder and a dangling symlink must all fail in the same way, and no output
    // may be made for any of them.
    fs::create_symlink("gone.ugf", "dangling.ugf");
    // A name goes into the message as its bytes, code page 932 ones too.
    for (const char* name : {"missing.ugf", "folder.ugf", "dangling.ugf", "\x8a\xfa\x95\x97.ugf"}) {
        // The name appears exactly as given, between the fixed prefix and the fixed suffix.
        EXPECT_EQ(failureOf<EFOpenError>(name), std::string("ﾌｧｲﾙ ") + name + " は開けません");
    }
    EXPECT_TRUE(fs::is_empty("SGF"));
}

TEST(ConvertRecordFile, RefusesARecordBeyondTheCapacityWithoutReadingIt)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    testing::writeFile("huge.ugf", "");
    // The file is one byte over the capacity; truncate makes it sparse, so it costs no disk. The
    // refusal must come before any output is created.
    ASSERT_EQ(::truncate("huge.ugf", static_cast<off_t>(recordTextCapacity) + 1), 0);  // sparse: no disk used
    EXPECT_EQ(failureOf<EInvalidOperation>("huge.ugf"), "文字列の大きさが ﾒﾓ の制限を越えました");
    EXPECT_TRUE(fs::is_empty("SGF"));
}

// The capacity holds for the file's size and for the text once its line breaks are CR LF: a text
// of exactly the capacity is converted, one byte more is refused.
TEST(ConvertRecordFile, TakesARecordOfExactlyTheCapacityAndRefusesOneByteMore)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    // With a capacity of 1000, 1000 x's fit exactly, and so do 500 LFs, which become 1000 bytes
    // once each is CR LF.
    const RecordLimits limits{.textCapacity = 1000};
    testing::writeFile("full.ugf", std::string(1000, 'x'));
    testing::writeFile("lines.ugf", std::string(500, '\n'));
    EXPECT_EQ(failureOf<EInvalidOperation>("full.ugf", limits), "(no failure)");
    EXPECT_EQ(failureOf<EInvalidOperation>("lines.ugf", limits), "(no failure)");
    EXPECT_EQ(testing::readFile("SGF/full.sgf"), "(;GM[1]FF[1]SZ[19]\r\n)");
    fs::remove_all("SGF");
    fs::create_directory("SGF");

    testing::writeFile("over.ugf", std::string(1001, 'x'));
    // 501 LFs are 501 bytes on disk but 1002 bytes as CR LF, which is over 1000.
    testing::writeFile("lines.ugf", std::string(501, '\n'));  // within the capacity as read, over it with CR LF
    for (const char* name : {"over.ugf", "lines.ugf"}) {
        EXPECT_EQ(failureOf<EInvalidOperation>(name, limits), "文字列の大きさが ﾒﾓ の制限を越えました") << name;
    }
    EXPECT_TRUE(fs::is_empty("SGF"));
}

TEST(ConvertRecordFile, FailsToCreateAReadOnlyOrFolderlessOutputAndLeavesItAsItWas)
{
    testing::TemporaryFolder folder;
    testing::writeFile("game.ugf", "Place=Hall\r\n");
    // A plain file named SGF takes the output folder's place, so creating ./SGF/game.sgf fails and
    // the file stays untouched.
    testing::writeFile("SGF", "a file in the SGF folder's place");
    EXPECT_EQ(failureOf<EFCreateError>("game.ugf"), "ﾌｧｲﾙ ./SGF/game.sgf を作成できません");
    EXPECT_EQ(testing::readFile("SGF"), "a file in the SGF folder's place");

    fs::remove("SGF");
    convertRecordFile({".", "game.ugf"}, RecordFolders("."), OutputEncoding::codePage932);  // a missing SGF folder is made
    EXPECT_EQ(testing::readFile("SGF/game.sgf"), "(;GM[1]FF[1]SZ[19]\r\nPC[Hall]\r\n)");
    testing::writeFile("SGF/game.sgf", "old");
    // With the old output read-only, creation fails. The old content stays, and the folder is left
    // holding that one file only.
    fs::permissions("SGF/game.sgf", fs::perms::owner_read);
    EXPECT_EQ(failureOf<EFCreateError>("game.ugf"), "ﾌｧｲﾙ ./SGF/game.sgf を作成できません");
    EXPECT_EQ(testing::readFile("SGF/game.sgf"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator("SGF"), fs::directory_iterator()), 1);
}

// A full disk, as the file size limit makes it for this process while it lives: writes past the
// limit fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    // The previous limit and SIGXFSZ action are kept so the destructor can restore both. SIGXFSZ
    // is ignored so that a write past the limit returns an error instead of ending the process.
    // Only the soft limit is lowered; the hard limit is passed back unchanged.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previousAction_);
        const rlimit limit{bytes, previous_.rlim_max};
        set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
    }
    // This is false when setrlimit failed. The test asserts on it, so it never runs without the
    // limit in place.
    bool set() const { return set_; }

private:
    rlimit previous_{};
    struct sigaction previousAction_ {};
    bool set_ = false;
};

TEST(ConvertRecordFile, FailsToWriteAnOutputThatTheDiskCannotHoldAndLeavesTheOldOne)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    testing::writeFile("SGF/game.sgf", "old");
    std::string record = "[Data]\r\n";
    // 2,000 moves give an output well past 4096 bytes. A 1000-byte buffer writes it in several
    // pieces, so a write fails after earlier ones succeeded.
    for (int move = 0; move < 2'000; ++move) {
        record += static_cast<char>('A' + move % 19);
        record += static_cast<char>('A' + move / 19 % 19);
        record += ",B1,0\r\n";
    }
    testing::writeFile("game.ugf", record);
    {
        const FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.set());
        EXPECT_EQ(failureOf<EWriteError>("game.ugf", {.outputBufferSize = 1000}), "ｽﾄﾘｰﾑへの書き込みｴﾗｰ");
    }
    // The limit is restored by now. The failed write must not have replaced the old output or left
    // a second file beside it.
    EXPECT_EQ(testing::readFile("SGF/game.sgf"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator("SGF"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace ugf2sgf
