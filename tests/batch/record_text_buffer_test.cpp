/*
 * Checks RecordTextBuffer, which loads a record file as text with every line break made CR LF and
 * cut at the first zero byte. It can also have its text replaced or cleared, and saves its text to
 * a file unchanged. Failures are checked by message through messageOf. A failed load leaves the
 * text that was there before.
 */
#include "batch/record_text_buffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "batch/failures.h"
#include "support/failure_message.h"
#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

namespace fs = std::filesystem;

using testing::messageOf;

TEST(RecordTextBuffer, LoadsARecordWithCrLfLineBreaksUpToItsFirstZeroByte)
{
    testing::TemporaryFolder folder;
    // The length 20 is passed so the zero byte and the tail really reach the file.
    testing::writeFile("game.ugf", std::string("[Data]\nPD,\rDP,\r\n\0tail", 20));
    RecordTextBuffer buffer;
    buffer.loadFromFile("game.ugf");
    EXPECT_EQ(buffer.text(), "[Data]\r\nPD,\r\nDP,\r\n");
}

TEST(RecordTextBuffer, ReplacesItsTextUpToTheFirstZeroByteAndClears)
{
    RecordTextBuffer buffer;
    // replaceText also stops at the first zero byte, but it leaves a lone CR as it is, unlike
    // loading.
    buffer.replaceText(std::string("a\rb\0c", 5));
    EXPECT_EQ(buffer.text(), "a\rb");
    buffer.clear();
    EXPECT_EQ(buffer.text(), "");
}

TEST(RecordTextBuffer, FailsToLoadWhatCannotBeOpenedAndKeepsItsText)
{
    testing::TemporaryFolder folder;
    fs::create_directory("folder.ugf");
    fs::create_symlink("gone.ugf", "dangling.ugf");
    RecordTextBuffer buffer;
    // The text set here must survive all three failing loads.
    buffer.replaceText("kept");
    for (const char* name : {"missing.ugf", "folder.ugf", "dangling.ugf"}) {
        EXPECT_EQ(messageOf<EFOpenError>([&] { buffer.loadFromFile(name); }),
                  std::string("ﾌｧｲﾙ ") + name + " は開けません");
    }
    EXPECT_EQ(buffer.text(), "kept");
}

TEST(RecordTextBuffer, RefusesARecordBeyondItsCapacityWithoutReadingIt)
{
    testing::TemporaryFolder folder;
    testing::writeFile("huge.ugf", "");
    // The file is one byte over the capacity and made sparse, so the refusal must rest on its
    // size.
    ASSERT_EQ(::truncate("huge.ugf", static_cast<off_t>(recordTextCapacity) + 1), 0);  // sparse: no disk used
    RecordTextBuffer buffer;
    EXPECT_EQ(messageOf<EInvalidOperation>([&] { buffer.loadFromFile("huge.ugf"); }),
              "文字列の大きさが ﾒﾓ の制限を越えました");
}

TEST(RecordTextBuffer, RefusesARecordThatOutgrowsItsCapacityWhenItsLineBreaksAreMadeCrLf)
{
    testing::TemporaryFolder folder;
    // Half the capacity plus one LFs fit on disk, but they take twice as many bytes, at least
    // capacity + 1, once each becomes CR LF.
    const std::size_t lines = recordTextCapacity / 2 + 1;  // within capacity as read, over it with CR LF
    testing::writeFile("lines.ugf", std::string(lines, '\n'));
    RecordTextBuffer buffer;
    EXPECT_EQ(messageOf<EInvalidOperation>([&] { buffer.loadFromFile("lines.ugf"); }),
              "文字列の大きさが ﾒﾓ の制限を越えました");
}

TEST(RecordTextBuffer, SavesItsTextByteForByte)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    testing::writeFile("SGF/game.sgf", std::string(500, 'o'));
    RecordTextBuffer buffer;
    // The bytes are written unchanged, double-byte pair included, and nothing of the longer old
    // file remains after them.
    buffer.replaceText("(;GM[1]FF[1]SZ[19]\r\n\x83\x5c)");
    buffer.saveToFile("./SGF/game.sgf");
    EXPECT_EQ(testing::readFile("SGF/game.sgf"), "(;GM[1]FF[1]SZ[19]\r\n\x83\x5c)");
}

TEST(RecordTextBuffer, FailsToSaveWhereTheFileCannotBeCreated)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    testing::writeFile("SGF/readonly.sgf", "old");
    fs::permissions("SGF/readonly.sgf", fs::perms::owner_read);
    RecordTextBuffer buffer;
    buffer.replaceText("new");
    // Both an existing read-only file and a missing folder fail creation; saveToFile does not make
    // the folder.
    for (const char* name : {"./SGF/readonly.sgf", "./NONE/game.sgf"}) {
        EXPECT_EQ(messageOf<EFCreateError>([&] { buffer.saveToFile(name); }),
                  std::string("ﾌｧｲﾙ ") + name + " を作成できません");
    }
    EXPECT_EQ(testing::readFile("SGF/readonly.sgf"), "old");
}

}  // namespace
}  // namespace ugf2sgf
