#include "platform/file_content.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "platform/shrink_guard.h"
#include "support/temporary_folder.h"

namespace ugf2sgf::platform {
namespace {

constexpr std::size_t unlimited = std::size_t{1} << 30;

// Bytes that differ from page to page and from the zero bytes a shrunk mapping reads.
std::string recordBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t at = 0; at < size; ++at) {
        bytes[at] = static_cast<char>(1 + at * 7 % 251);
    }
    return bytes;
}

// What a content that was mapped reads after its file was cut to newSize: the bytes the file
// still has, zero bytes up to its old size.
std::string cutTo(const std::string& bytes, std::size_t newSize)
{
    return bytes.substr(0, newSize) + std::string(bytes.size() - newSize, '\0');
}

void shorten(const char* path, std::size_t newSize)
{
    ASSERT_EQ(::truncate(path, static_cast<off_t>(newSize)), 0) << path;
}

TEST(MappedFileContent, GivesEveryByteOfAFileLeftAloneOrGrownAndDoesNotShrink)
{
    testing::TemporaryFolder folder;
    for (const std::size_t size : {std::size_t{64} << 10, (std::size_t{1} << 20) + 1}) {
        const std::string bytes = recordBytes(size);
        testing::writeFile("game.ugf", bytes);
        const FileRead file = readWholeFile("game.ugf", unlimited);
        ASSERT_EQ(file.outcome, ReadOutcome::read);
        EXPECT_TRUE(std::string(file.content.bytes()) == bytes) << size << " bytes";
        EXPECT_FALSE(file.content.shrank()) << size << " bytes";

        std::ofstream("game.ugf", std::ios::binary | std::ios::app) << "appended";
        EXPECT_TRUE(std::string(file.content.bytes()) == bytes) << size << " bytes, grown";
        EXPECT_FALSE(file.content.shrank()) << size << " bytes, grown";
    }
}

// The file is cut after it was mapped and before its bytes are read: reading them whole does not
// end the process, gives what the file still has, and tells that it shrank. A cut within the last
// page raises no fault at all; the file's size still shows it.
TEST(MappedFileContent, ReadsAFileCutWhileItIsHeldAndTellsItShrank)
{
    testing::TemporaryFolder folder;
    const std::size_t size = (std::size_t{256} << 10) + 123;
    const std::string bytes = recordBytes(size);
    for (const std::size_t newSize : {std::size_t{0}, std::size_t{1}, std::size_t{12'345}, size - 5000, size - 1}) {
        testing::writeFile("game.ugf", bytes);
        const FileRead file = readWholeFile("game.ugf", unlimited);
        ASSERT_EQ(file.outcome, ReadOutcome::read);
        shorten("game.ugf", newSize);
        EXPECT_TRUE(std::string(file.content.bytes()) == cutTo(bytes, newSize)) << "cut to " << newSize;
        EXPECT_TRUE(file.content.shrank()) << "cut to " << newSize;
    }
}

// Several contents held at once, each read on two threads at once, one from either end, after
// their files were cut: every thread reads what the file still has and zero bytes beyond.
TEST(MappedFileContent, ReadsCutFilesOnSeveralThreadsAtOnce)
{
    testing::TemporaryFolder folder;
    const std::size_t size = std::size_t{1} << 20;
    const std::string bytes = recordBytes(size);
    const std::vector<std::size_t> newSizes = {0, 4096, size / 2 + 10, size - 4096};
    std::vector<FileRead> files;
    for (std::size_t index = 0; index < newSizes.size(); ++index) {
        const std::string name = "game" + std::to_string(index) + ".ugf";
        testing::writeFile(name, bytes);
        files.push_back(readWholeFile(name, unlimited));
        ASSERT_EQ(files.back().outcome, ReadOutcome::read);
        shorten(name.c_str(), newSizes[index]);
    }

    std::vector<std::string> forwards(files.size());
    std::vector<std::string> backwards(files.size());
    std::latch start(static_cast<std::ptrdiff_t>(2 * files.size()));
    {
        std::vector<std::jthread> threads;
        for (std::size_t index = 0; index < files.size(); ++index) {
            const std::string_view content = files[index].content.bytes();
            threads.emplace_back([&, content, index] {
                start.arrive_and_wait();
                forwards[index].assign(content.begin(), content.end());
            });
            threads.emplace_back([&, content, index] {
                start.arrive_and_wait();
                backwards[index].assign(content.rbegin(), content.rend());
            });
        }
    }
    for (std::size_t index = 0; index < files.size(); ++index) {
        const std::string expected = cutTo(bytes, newSizes[index]);
        EXPECT_TRUE(forwards[index] == expected) << "cut to " << newSizes[index];
        EXPECT_TRUE(backwards[index] == std::string(expected.rbegin(), expected.rend())) << "cut to " << newSizes[index];
        EXPECT_TRUE(files[index].content.shrank()) << "cut to " << newSizes[index];
    }
}

// With every slot of the guard taken, a large file is read into memory of its own: a cut after
// the read changes nothing. A slot given back is taken by the next file mapped.
TEST(MappedFileContent, ReadsALargeFileWhenTheGuardIsFullAndMapsAgainOnceASlotIsFree)
{
    testing::TemporaryFolder folder;
    const std::string bytes = recordBytes(std::size_t{64} << 10);
    testing::writeFile("held.ugf", bytes);
    std::vector<FileRead> held;
    for (std::size_t slot = 0; slot < shrinkGuardCapacity; ++slot) {
        held.push_back(readWholeFile("held.ugf", unlimited));
    }

    testing::writeFile("game.ugf", bytes);
    const FileRead read = readWholeFile("game.ugf", unlimited);
    shorten("game.ugf", 100);
    EXPECT_TRUE(std::string(read.content.bytes()) == bytes);
    EXPECT_FALSE(read.content.shrank());

    held.pop_back();
    testing::writeFile("game.ugf", bytes);
    const FileRead mapped = readWholeFile("game.ugf", unlimited);
    shorten("game.ugf", 100);
    EXPECT_TRUE(std::string(mapped.content.bytes()) == cutTo(bytes, 100));
    EXPECT_TRUE(mapped.content.shrank());
}

// A SIGBUS that is not a fault on a mapping of a held content ends the process as it would without
// the guard: a fault on a file mapped by other code, and the signal sent. Under the address
// sanitizer, whose handler came before the guard's, that handler reports it and ends the process.
void dieOfBusErrorWhileTheGuardWatches(bool sent)
{
    testing::writeFile("held.ugf", recordBytes(std::size_t{64} << 10));
    const FileRead held = readWholeFile("held.ugf", unlimited);
    if (sent) {
        ::raise(SIGBUS);
        return;
    }
    testing::writeFile("other.bin", std::string(8192, 'x'));
    const int other = ::open("other.bin", O_RDONLY | O_CLOEXEC);
    void* mapping = ::mmap(nullptr, 8192, PROT_READ, MAP_PRIVATE, other, 0);
    ::close(other);
    if (mapping == MAP_FAILED || ::truncate("other.bin", 0) != 0) {
        return;
    }
    const volatile char* bytes = static_cast<const char*>(mapping);
    static_cast<void>(bytes[4096]);
}

#if defined(__SANITIZE_ADDRESS__)
bool endedByBusError(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) != 0;
}
constexpr const char* busErrorReport = "AddressSanitizer: BUS";
#else
bool endedByBusError(int status)
{
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS;
}
constexpr const char* busErrorReport = "";
#endif

TEST(MappedFileContentDeathTest, ABusErrorNotOnAHeldContentStillEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::TemporaryFolder folder;
    for (const bool sent : {false, true}) {
        EXPECT_EXIT(dieOfBusErrorWhileTheGuardWatches(sent), endedByBusError, busErrorReport) << (sent ? "sent" : "fault");
    }
}

}  // namespace
}  // namespace ugf2sgf::platform
