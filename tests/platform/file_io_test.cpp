#include "platform/file_io.h"
#include "platform/file_content.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace ugf2sgf::platform {
namespace {

namespace fs = std::filesystem;

std::size_t entriesIn(const fs::path& folder)
{
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// Small files are read into the heap, large ones into pages of their own: both give every byte.
TEST(ReadWholeFile, ReadsEveryByte)
{
    testing::TemporaryFolder folder;
    std::vector<std::string> contents = {std::string("a\0b\r\n\xff", 6), std::string()};
    for (const std::size_t size : {(64u << 10) - 1, 64u << 10, 2u << 20, (2u << 20) + 1, 5u << 20}) {
        std::string bytes(size, '\0');
        for (std::size_t at = 0; at < size; ++at) {
            bytes[at] = static_cast<char>(at * 7 % 251);
        }
        contents.push_back(std::move(bytes));
    }
    for (const std::string& bytes : contents) {
        testing::writeFile("game.ugf", bytes);
        const FileRead file = readWholeFile("game.ugf", bytes.size());
        EXPECT_EQ(file.outcome, ReadOutcome::read);
        EXPECT_TRUE(file.content.bytes() == bytes) << bytes.size() << " bytes";
    }
}

TEST(ReadWholeFile, CannotOpenWhatIsNotARegularFile)
{
    testing::TemporaryFolder folder;
    fs::create_directory("folder.ugf");
    ASSERT_EQ(::mkfifo("pipe.ugf", 0600), 0);  // opening it for reading must not wait for a writer
    fs::create_symlink("gone.ugf", "dangling.ugf");
    for (const char* name : {"missing.ugf", "folder.ugf", "pipe.ugf", "dangling.ugf"}) {
        EXPECT_EQ(readWholeFile(name, 100).outcome, ReadOutcome::cannotOpen) << name;
    }
}

TEST(ReadWholeFile, RefusesAFileOverTheLimitWithoutReadingIt)
{
    testing::TemporaryFolder folder;
    testing::writeFile("big.ugf", "12345");
    EXPECT_EQ(readWholeFile("big.ugf", 4).outcome, ReadOutcome::tooLarge);
    EXPECT_EQ(readWholeFile("big.ugf", 5).outcome, ReadOutcome::read);

    // 10 GB that take no disk: refused from the size alone.
    ASSERT_EQ(::truncate("big.ugf", 10'000'000'000), 0);
    const FileRead huge = readWholeFile("big.ugf", 256u << 20);
    EXPECT_EQ(huge.outcome, ReadOutcome::tooLarge);
    EXPECT_TRUE(huge.content.bytes().empty());
}

TEST(ReplaceFile, WritesExactlyTheBytesOverAnyOldContent)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    testing::writeFile("SGF/game.sgf", std::string(1000, 'x'));
    for (const std::string_view bytes : {std::string_view("(;GM[1]\r\n)"), std::string_view()}) {
        EXPECT_EQ(replaceFile("./SGF/game.sgf", bytes), WriteOutcome::written);
        EXPECT_EQ(testing::readFile("SGF/game.sgf"), bytes);
        EXPECT_EQ(entriesIn("SGF"), 1u) << "a temporary file was left behind";
    }
}

TEST(ReplaceFile, GivesANewFileTheUsualPermissionsAndKeepsAnOldFilesOwn)
{
    testing::TemporaryFolder folder;
    const mode_t mask = ::umask(022);
    EXPECT_EQ(replaceFile("new.sgf", "x"), WriteOutcome::written);
    testing::writeFile("old.sgf", "x");
    fs::permissions("old.sgf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
    EXPECT_EQ(replaceFile("old.sgf", "y"), WriteOutcome::written);
    ::umask(mask);
    EXPECT_EQ(fs::status("new.sgf").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(fs::status("old.sgf").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
}

TEST(ReplaceFile, CannotCreateAndLeavesEverythingAsItWas)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    testing::writeFile("SGF/readonly.sgf", "old");
    fs::permissions("SGF/readonly.sgf", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory("SGF/folder.sgf");
    testing::writeFile("plain", "");

    for (const char* name : {"./SGF/readonly.sgf", "./SGF/folder.sgf", "./missing/game.sgf", "./plain/game.sgf"}) {
        EXPECT_EQ(replaceFile(name, "new"), WriteOutcome::cannotCreate) << name;
    }
    EXPECT_EQ(testing::readFile("SGF/readonly.sgf"), "old");
    EXPECT_EQ(entriesIn("SGF"), 2u) << "a temporary file was left behind";
}

// A full disk, made portably: a child process may not write files past 4 KiB.
TEST(ReplaceFile, AShortWriteLeavesTheOldFileWholeAndNoTemporaryFile)
{
    testing::TemporaryFolder folder;
    testing::writeFile("game.sgf", "old content");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(replaceFile("game.sgf", std::string(10000, 'n')) == WriteOutcome::shortWrite ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not report a short write";
    EXPECT_EQ(testing::readFile("game.sgf"), "old content");
    EXPECT_EQ(entriesIn("."), 1u) << "a temporary file was left behind";
}

TEST(Folders, CreateFolderMakesAFolderThatFolderExistsSees)
{
    testing::TemporaryFolder folder;
    EXPECT_FALSE(folderExists("SGF"));
    createFolder("SGF");
    EXPECT_TRUE(folderExists("SGF"));
    createFolder("SGF");  // an existing folder stays as it is
    EXPECT_TRUE(folderExists("SGF"));

    testing::writeFile("plain", "");
    createFolder("plain");
    EXPECT_FALSE(folderExists("plain"));
}

}  // namespace
}  // namespace ugf2sgf::platform
