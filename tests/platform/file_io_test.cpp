#include "platform/file_io.h"
#include "platform/file_content.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/folder.h"
#include "platform/leftover_saves.h"
#include "platform/termination.h"
#include "support/temporary_folder.h"
#include "without_unnamed_files.h"

namespace ugf2sgf::platform {
namespace {

namespace fs = std::filesystem;

// A save to a path: the file made in its folder, which stays open while the file lives.
struct SaveTo {
    explicit SaveTo(const fs::path& path)
        : folder(path.parent_path().string()), file(NewFile::create(folder, path.filename().string()))
    {
    }
    Folder folder;
    std::optional<NewFile> file;
};

// A whole text saved through a NewFile: the old file is replaced only once the new one is whole.
WriteOutcome replaceFile(const std::string& path, std::string_view bytes)
{
    SaveTo save(path);
    if (!save.file) {
        return WriteOutcome::cannotCreate;
    }
    if (!save.file->write(bytes)) {
        return WriteOutcome::shortWrite;
    }
    return save.file->commit();
}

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
        const FileRead file = readWholeFile(Folder(""), "game.ugf", bytes.size());
        EXPECT_EQ(file.outcome, ReadOutcome::read);
        EXPECT_TRUE(file.content.bytes() == bytes) << bytes.size() << " bytes";
    }
}

// The room behind the bytes: twice their size, within the room's limit, never less than the bytes.
TEST(ReadWholeFile, LeavesRoomForTheBytesToDoubleWithinTheLimit)
{
    testing::TemporaryFolder folder;
    testing::writeFile("game.ugf", "12345");
    for (const auto& [roomLimit, roomSize] : {std::pair<std::size_t, std::size_t>{0, 5}, {7, 7}, {10, 10}, {100, 10}}) {
        FileRead file = readWholeFile(Folder(""), "game.ugf", 100, roomLimit);
        EXPECT_EQ(file.content.bytes(), "12345");
        EXPECT_EQ(file.content.room().size(), roomSize) << "room limit " << roomLimit;
        EXPECT_EQ(file.content.room().data(), file.content.bytes().data());
    }
}

TEST(ReadWholeFile, CannotOpenWhatIsNotARegularFile)
{
    testing::TemporaryFolder folder;
    fs::create_directory("folder.ugf");
    ASSERT_EQ(::mkfifo("pipe.ugf", 0600), 0);  // opening it for reading must not wait for a writer
    fs::create_symlink("gone.ugf", "dangling.ugf");
    for (const char* name : {"missing.ugf", "folder.ugf", "pipe.ugf", "dangling.ugf"}) {
        EXPECT_EQ(readWholeFile(Folder(""), name, 100).outcome, ReadOutcome::cannotOpen) << name;
    }
}

TEST(ReadWholeFile, RefusesAFileOverTheLimitWithoutReadingIt)
{
    testing::TemporaryFolder folder;
    testing::writeFile("big.ugf", "12345");
    EXPECT_EQ(readWholeFile(Folder(""), "big.ugf", 4).outcome, ReadOutcome::tooLarge);
    EXPECT_EQ(readWholeFile(Folder(""), "big.ugf", 5).outcome, ReadOutcome::read);

    // 10 GB that take no disk: refused from the size alone.
    ASSERT_EQ(::truncate("big.ugf", 10'000'000'000), 0);
    const FileRead huge = readWholeFile(Folder(""), "big.ugf", 256u << 20);
    EXPECT_EQ(huge.outcome, ReadOutcome::tooLarge);
    EXPECT_TRUE(huge.content.bytes().empty());
}

// Every save runs twice: with an unnamed file, as on the usual file systems, and with the hidden
// named file of a file system that has none.
enum class SaveKind { unnamed, named };

std::string nameOf(const ::testing::TestParamInfo<SaveKind>& info)
{
    return info.param == SaveKind::unnamed ? "UnnamedFile" : "NamedFile";
}

class ReplaceFile : public ::testing::TestWithParam<SaveKind> {
protected:
    void SetUp() override { testing::actAsWithoutUnnamedFiles(GetParam() == SaveKind::named); }
    void TearDown() override { testing::actAsWithoutUnnamedFiles(false); }

    testing::TemporaryFolder folder_;
};

INSTANTIATE_TEST_SUITE_P(Saves, ReplaceFile, ::testing::Values(SaveKind::unnamed, SaveKind::named), nameOf);

// The umask of the test, put back when it ends.
class Umask {
public:
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;
    ~Umask() { ::umask(previous_); }

private:
    mode_t previous_;
};

TEST_P(ReplaceFile, WritesExactlyTheBytesOverAnyOldContent)
{
    fs::create_directory("SGF");
    testing::writeFile("SGF/game.sgf", std::string(1000, 'x'));
    for (const std::string_view bytes : {std::string_view("(;GM[1]\r\n)"), std::string_view()}) {
        EXPECT_EQ(replaceFile("./SGF/game.sgf", bytes), WriteOutcome::written);
        EXPECT_EQ(testing::readFile("SGF/game.sgf"), bytes);
        EXPECT_EQ(entriesIn("SGF"), 1u) << "a temporary file was left behind";
    }
}

TEST_P(ReplaceFile, GivesANewFileTheUsualPermissionsAndKeepsAnOldFilesOwn)
{
    const Umask mask(022);
    EXPECT_EQ(replaceFile("new.sgf", "x"), WriteOutcome::written);
    testing::writeFile("old.sgf", "x");
    fs::permissions("old.sgf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
    EXPECT_EQ(replaceFile("old.sgf", "y"), WriteOutcome::written);
    EXPECT_EQ(fs::status("new.sgf").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(fs::status("old.sgf").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);

    const Umask strict(027);
    EXPECT_EQ(replaceFile("private.sgf", "x"), WriteOutcome::written);
    EXPECT_EQ(fs::status("private.sgf").permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Only a regular file at the name itself lends its mode, and never an execute, setuid, setgid or
// sticky bit, nor write for others; anything else there (a link, wherever it leads, or a FIFO) is replaced by a file of 0666
// less the umask, and what a link leads to is left exactly as it was.
TEST_P(ReplaceFile, TakesPermissionsOnlyFromARegularFileAtTheNameItself)
{
    const Umask mask(022);
    testing::writeFile("setuid-program", "#!/bin/sh\n");
    fs::permissions("setuid-program", static_cast<fs::perms>(04755));
    testing::writeFile("readonly.txt", "keep me");
    fs::permissions("readonly.txt", fs::perms::owner_read);
    fs::create_directory("folder");
    const auto modeOf = [](const char* path) { return static_cast<int>(fs::symlink_status(path).permissions()); };
    const int setuidProgramMode = modeOf("setuid-program");
    ASSERT_EQ(setuidProgramMode, 04755);

    struct Case {
        const char* name;
        std::function<void(const char* path)> make;
        int mode;
    };
    const Case cases[] = {
        {"setuid.sgf", [](const char* path) { testing::writeFile(path, "old"); fs::permissions(path, static_cast<fs::perms>(04755)); }, 0644},
        {"setgid.sgf", [](const char* path) { testing::writeFile(path, "old"); fs::permissions(path, static_cast<fs::perms>(02775)); }, 0664},
        {"sticky.sgf", [](const char* path) { testing::writeFile(path, "old"); fs::permissions(path, static_cast<fs::perms>(01666)); }, 0664},
        {"everything.sgf", [](const char* path) { testing::writeFile(path, "old"); fs::permissions(path, static_cast<fs::perms>(07777)); }, 0664},
        {"own-only.sgf", [](const char* path) { testing::writeFile(path, "old"); fs::permissions(path, static_cast<fs::perms>(0600)); }, 0600},
        {"executable.sgf", [](const char* path) { testing::writeFile(path, "old"); fs::permissions(path, static_cast<fs::perms>(0710)); }, 0600},
        {"to-setuid.sgf", [](const char* path) { fs::create_symlink("setuid-program", path); }, 0644},
        {"to-dev-null.sgf", [](const char* path) { fs::create_symlink("/dev/null", path); }, 0644},
        {"to-readonly.sgf", [](const char* path) { fs::create_symlink("readonly.txt", path); }, 0644},
        {"to-folder.sgf", [](const char* path) { fs::create_symlink("folder", path); }, 0644},
        {"dangling.sgf", [](const char* path) { fs::create_symlink("nowhere", path); }, 0644},
        {"fifo.sgf", [](const char* path) { ASSERT_EQ(::mkfifo(path, 0666), 0); }, 0644},
    };
    for (const Case& c : cases) {
        c.make(c.name);
        EXPECT_EQ(replaceFile(c.name, "new"), WriteOutcome::written) << c.name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.name))) << c.name;
        EXPECT_EQ(modeOf(c.name), c.mode) << c.name;
        EXPECT_EQ(testing::readFile(c.name), "new") << c.name;
    }
    EXPECT_EQ(modeOf("setuid-program"), setuidProgramMode);
    EXPECT_EQ(testing::readFile("setuid-program"), "#!/bin/sh\n");
    EXPECT_EQ(testing::readFile("readonly.txt"), "keep me");
    EXPECT_TRUE(fs::is_directory("folder") && fs::is_empty("folder"));
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(entriesIn("."), std::size(cases) + 3) << "a temporary file was left behind";
}

TEST_P(ReplaceFile, CannotCreateAndLeavesEverythingAsItWas)
{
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
TEST_P(ReplaceFile, AShortWriteLeavesTheOldFileWholeAndNoTemporaryFile)
{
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

TEST_P(ReplaceFile, NewFileTakesItsNameOnlyWhenCommittedAndLeavesNothingUncommitted)
{
    testing::writeFile("old.sgf", "old");
    {
        SaveTo abandoned("old.sgf");
        ASSERT_TRUE(abandoned.file);
        EXPECT_TRUE(abandoned.file->write("part"));
    }
    EXPECT_EQ(testing::readFile("old.sgf"), "old");
    EXPECT_EQ(entriesIn("."), 1u) << "an abandoned file was left behind";

    SaveTo save("new.sgf");
    std::optional<NewFile>& file = save.file;
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("(;GM[1]"));
    EXPECT_TRUE(file->write("FF[1])"));
    EXPECT_FALSE(fs::exists("new.sgf"));
    EXPECT_EQ(file->commit(), WriteOutcome::written);
    EXPECT_EQ(testing::readFile("new.sgf"), "(;GM[1]FF[1])");
    EXPECT_EQ(entriesIn("."), 2u);
}

// A file that appears at the name during the save, where there was none, is replaced as an old
// one would be.
TEST_P(ReplaceFile, NewFileReplacesAFileThatAppearedAtItsNameMeanwhile)
{
    SaveTo save("game.sgf");
    std::optional<NewFile>& file = save.file;
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->write("new"));
    testing::writeFile("game.sgf", "made meanwhile");
    EXPECT_EQ(file->commit(), WriteOutcome::written);
    EXPECT_EQ(testing::readFile("game.sgf"), "new");
    EXPECT_EQ(entriesIn("."), 1u) << "a temporary file was left behind";
}

// Saves from several threads at once into one folder, half of them over old files.
TEST_P(ReplaceFile, SavesFromSeveralThreadsAtOnce)
{
    constexpr int threadCount = 8;
    constexpr int savesPerThread = 40;
    const auto pathOf = [](int thread, int save) { return "t" + std::to_string(thread) + "-" + std::to_string(save) + ".sgf"; };
    for (int thread = 0; thread < threadCount; ++thread) {
        for (int save = 0; save < savesPerThread; save += 2) {
            testing::writeFile(pathOf(thread, save), "old");
        }
    }
    std::atomic<int> failures{0};
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < threadCount; ++thread) {
            threads.emplace_back([&, thread] {
                for (int save = 0; save < savesPerThread; ++save) {
                    if (replaceFile(pathOf(thread, save), pathOf(thread, save)) != WriteOutcome::written) {
                        ++failures;
                    }
                }
            });
        }
    }
    EXPECT_EQ(failures.load(), 0);
    for (int thread = 0; thread < threadCount; ++thread) {
        for (int save = 0; save < savesPerThread; ++save) {
            EXPECT_EQ(testing::readFile(pathOf(thread, save)), pathOf(thread, save));
        }
    }
    EXPECT_EQ(entriesIn("."), static_cast<std::size_t>(threadCount * savesPerThread)) << "a temporary file was left behind";
}

// A process ended by a signal in the middle of a save: a child starts the save over an old file,
// writes part of it, says so through a pipe and waits to be ended.
struct EndedSave {
    SaveKind kind;
    int signal;
};

class SaveEndedBySignal : public ::testing::TestWithParam<EndedSave> {};

INSTANTIATE_TEST_SUITE_P(Saves, SaveEndedBySignal,
                         ::testing::Values(EndedSave{SaveKind::unnamed, SIGKILL}, EndedSave{SaveKind::unnamed, SIGTERM},
                                           EndedSave{SaveKind::named, SIGINT}, EndedSave{SaveKind::named, SIGTERM},
                                           EndedSave{SaveKind::named, SIGHUP}),
                         [](const ::testing::TestParamInfo<EndedSave>& info) {
                             return std::string(info.param.kind == SaveKind::unnamed ? "UnnamedFile" : "NamedFile")
                                 + sigabbrev_np(info.param.signal);
                         });

TEST_P(SaveEndedBySignal, LeavesTheOldFileAndNothingElse)
{
    const EndedSave ended = GetParam();
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    testing::writeFile("SGF/game.sgf", "old");
    std::array<int, 2> ready{};
    ASSERT_EQ(::pipe(ready.data()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        takeOverTerminationSignals();
        testing::actAsWithoutUnnamedFiles(ended.kind == SaveKind::named);
        SaveTo save("./SGF/game.sgf");
        const bool started = save.file && save.file->write(std::string(1 << 20, 'n'));
        const char said = started ? 's' : 'f';
        if (::write(ready[1], &said, 1) != 1 || !started) {
            ::_exit(1);
        }
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char said = 0;
    const bool heard = ::read(ready[0], &said, 1) == 1;
    ::close(ready[0]);
    // While the child waits: the named file is there to be removed, the unnamed one is not seen.
    const std::size_t entriesDuringTheSave = entriesIn("SGF");
    ::kill(child, ended.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    ASSERT_TRUE(heard && said == 's') << "the child could not start its save";
    EXPECT_EQ(entriesDuringTheSave, ended.kind == SaveKind::named ? 2u : 1u);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not ended by its signal";
    EXPECT_EQ(WTERMSIG(status), ended.signal);
    EXPECT_EQ(testing::readFile("SGF/game.sgf"), "old");
    EXPECT_EQ(entriesIn("SGF"), 1u) << "a temporary file was left behind";
}

// root gives the new file the old one's owner and group; another user cannot, and keeps its own.
TEST_P(ReplaceFile, KeepsTheOldFilesOwnerAndGroupWhereTheProcessMay)
{
    testing::writeFile("game.sgf", "old");
    if (::geteuid() != 0) {
        EXPECT_EQ(replaceFile("game.sgf", "new"), WriteOutcome::written);
        struct stat status {};
        ASSERT_EQ(::stat("game.sgf", &status), 0);
        EXPECT_EQ(status.st_uid, ::geteuid());
        GTEST_SKIP() << "only root may give a file to another user";
    }
    ASSERT_EQ(::chown("game.sgf", 65534, 65534), 0);
    fs::permissions("game.sgf", static_cast<fs::perms>(0640));
    EXPECT_EQ(replaceFile("game.sgf", "new"), WriteOutcome::written);
    struct stat status {};
    ASSERT_EQ(::stat("game.sgf", &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(testing::readFile("game.sgf"), "new");
}

// A folder inside another is never opened through a link, wherever it leads, nor when it is no
// folder; a save into one that is not open fails with the folder's reason and touches nothing.
TEST(Folders, AFolderInsideAnotherIsNeverALink)
{
    testing::TemporaryFolder folder;
    fs::create_directory("real");
    testing::writeFile("real/game.sgf", "kept");
    fs::create_directory_symlink("real", "linked");
    testing::writeFile("plain", "");
    fs::create_symlink("nowhere", "dangling");
    const Folder here("");
    ASSERT_TRUE(here.opened());
    EXPECT_TRUE(Folder(here, "real").opened());
    EXPECT_TRUE(Folder("linked").opened());  // a path names the folder the way it leads to
    const std::pair<const char*, std::errc> refusals[] = {
        {"linked", std::errc::too_many_symbolic_link_levels},
        {"dangling", std::errc::too_many_symbolic_link_levels},
        {"plain", std::errc::not_a_directory},
        {"missing", std::errc::no_such_file_or_directory},
    };
    for (const auto& [name, reason] : refusals) {
        const Folder inside(here, name);
        EXPECT_FALSE(inside.opened()) << name;
        EXPECT_EQ(inside.error(), reason) << name;
        std::error_code error;
        EXPECT_FALSE(NewFile::create(inside, "game.sgf", error)) << name;
        EXPECT_EQ(error, reason) << name;
    }
    EXPECT_FALSE(here.error());
    const Folder insideMissing(Folder("missing"), "real");
    EXPECT_FALSE(insideMissing.opened());
    EXPECT_EQ(insideMissing.error(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(testing::readFile("real/game.sgf"), "kept");
    EXPECT_EQ(entriesIn("real"), 1u);
}

TEST(Folders, CreateFolderMakesAFolderThatOpens)
{
    testing::TemporaryFolder folder;
    const Folder here("");
    EXPECT_FALSE(fs::is_directory("SGF"));
    EXPECT_FALSE(here.createFolder("SGF"));
    EXPECT_TRUE(fs::is_directory("SGF"));
    EXPECT_FALSE(here.createFolder("SGF"));  // an existing folder stays as it is
    EXPECT_TRUE(Folder(here, "SGF").opened());

    testing::writeFile("plain", "");
    EXPECT_FALSE(here.createFolder("plain"));  // what has the name shows when it is opened
    EXPECT_FALSE(fs::is_directory("plain"));
    EXPECT_FALSE(Folder(here, "plain").opened());

    // Inside a folder that is not there, nothing is made, and why is said.
    const Folder missing(here, "missing");
    EXPECT_EQ(missing.createFolder("SGF"), std::errc::no_such_file_or_directory);
}

// Inside its parent a folder is never reached through a link; by its path, as a user names it,
// it is.
TEST(Folders, ALinkIsFollowedOnlyInAPath)
{
    testing::TemporaryFolder folder;
    fs::create_directory("real");
    fs::create_directory_symlink("real", "link");
    const Folder here("");
    EXPECT_TRUE(Folder(here, "real").opened());
    const Folder throughLink(here, "link");
    EXPECT_FALSE(throughLink.opened());
    EXPECT_EQ(throughLink.error(), std::errc::too_many_symbolic_link_levels);
    EXPECT_TRUE(Folder("link").opened());
    EXPECT_FALSE(Folder(throughLink, "anything").opened()) << "a folder inside one that is not open";
}

// A chain of folders far deeper than PATH_MAX, made one level at a time.
class DeepFolder {
public:
    static constexpr int levels = 45;
    static inline const std::string levelName = std::string(100, 'd');

    DeepFolder()
    {
        const Folder top("");
        top.createFolder(levelName);
        std::vector<Folder> chain;
        chain.emplace_back(top, levelName);
        for (int level = 1; level < levels; ++level) {
            chain.back().createFolder(levelName);
            chain.emplace_back(chain.back(), levelName);
        }
        for (int level = 0; level < levels; ++level) {
            path_ += (level == 0 ? "" : "/") + levelName;
        }
    }

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(Folders, ReachesAFolderDeeperThanAPathCanNameToReadAndSave)
{
    testing::TemporaryFolder folder;
    const DeepFolder deep;
    ASSERT_GT(deep.path().size(), std::size_t{PATH_MAX});
    ASSERT_NE(::access(deep.path().c_str(), F_OK), 0);
    ASSERT_EQ(errno, ENAMETOOLONG) << "the test needs a path the system cannot take whole";

    for (const std::string& path : {deep.path(), "./" + deep.path(), fs::current_path().string() + "/" + deep.path() + "/"}) {
        const Folder bottom(path);
        ASSERT_TRUE(bottom.opened()) << bottom.error().message();
        bottom.createFolder("SGF");
        const Folder outputs(bottom, "SGF");
        auto file = NewFile::create(outputs, "game.sgf");
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->write(path));
        EXPECT_EQ(file->commit(), WriteOutcome::written);
        const FileRead read = readWholeFile(outputs, "game.sgf", 1 << 20);
        EXPECT_EQ(read.outcome, ReadOutcome::read);
        EXPECT_EQ(read.content.bytes(), path);
    }
    const Folder missing(deep.path() + "/missing/" + DeepFolder::levelName);
    EXPECT_FALSE(missing.opened());
    EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
}

// What saves killed earlier left: only a file under the hidden name of one of the outputs, of
// the process's own user and held by no one, is removed; anything else in the folder stays, the
// temporary files of other programs named after an output among them.
TEST(LeftoverSaves, RemovesOnlyUnheldHiddenFilesOfTheOutputs)
{
    testing::TemporaryFolder folder;
    fs::create_directory("SGF");
    const auto plainFile = [](const std::string& path) { testing::writeFile(path, "left"); };
    int heldFile = -1;
    struct Case {
        std::string name;
        std::function<void(const std::string& path)> make;
        bool removed;
    };
    std::vector<Case> cases{
        {".game.sgf.ugf2sgf-Ab12Cd.tmp", plainFile, true},
        {".a.sgf.ugf2sgf-000000.tmp", plainFile, true},
        {".other.sgf.ugf2sgf-Ab12Cd.tmp", plainFile, false},  // no output of this run
        {".game.sgf.ugf2sgf-Ab12C.tmp", plainFile, false},
        {".game.sgf.ugf2sgf-Ab12C!.tmp", plainFile, false},
        {".game.sgf.ugf2sgf-Ab12Cde.tmp", plainFile, false},
        {".game.sgf.ugf2sgf-Ab12Cd", plainFile, false},
        {".game.sgf.ugf2sgf-Ab12Cd.tmp~", plainFile, false},
        {".game.sgfugf2sgf-Ab12Cd.tmp", plainFile, false},
        {"game.sgf.ugf2sgf-Ab12Cd.tmp", plainFile, false},
        // Other programs' temporary files and the user's backups beside an output.
        {".game.sgf.abc123", plainFile, false},  // rsync's
        {".game.sgf.backup", plainFile, false},
        {".game.sgf.202612", plainFile, false},
        {".game.sgf.Ab12Cd", plainFile, false},
        {".game.sgf.ugf2sgf-Link00.tmp", [](const std::string& path) { fs::create_symlink("../outside", path); }, false},
        {".game.sgf.ugf2sgf-Fold00.tmp", [](const std::string& path) { fs::create_directory(path); }, false},
        {".game.sgf.ugf2sgf-Fifo00.tmp", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, false},
        // Held as a save of a live run holds its file: through a descriptor of its own.
        {".game.sgf.ugf2sgf-Held00.tmp",
         [&heldFile](const std::string& path) {
             testing::writeFile(path, "held");
             heldFile = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
             ASSERT_EQ(::flock(heldFile, LOCK_EX), 0);
         },
         false},
    };
    if (::geteuid() == 0) {
        cases.push_back({".game.sgf.ugf2sgf-Other0.tmp",
                         [](const std::string& path) {
                             testing::writeFile(path, "another user's");
                             ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
                         },
                         false});
    }
    testing::writeFile("outside", "outside");
    for (const Case& c : cases) {
        c.make("SGF/" + c.name);
    }

    removeLeftoverSaves(Folder("SGF"), [](std::string_view name) { return name == "game.sgf" || name == "a.sgf"; });
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(fs::symlink_status("SGF/" + c.name)), !c.removed) << c.name;
    }
    EXPECT_EQ(testing::readFile("outside"), "outside");
    ::close(heldFile);
}

// A process killed while its save's hidden file lives leaves that file, under the name saves
// really make: the next removal of leftovers takes it, and only it.
TEST(LeftoverSaves, RemovesTheHiddenFileOfAKilledProcess)
{
    testing::TemporaryFolder folder;
    testing::writeFile("game.sgf", "old");
    testing::writeFile(".game.sgf.abc123", "rsync's");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        testing::actAsWithoutUnnamedFiles(true);
        SaveTo save("game.sgf");
        const bool written = save.file && save.file->write("half");
        ::_exit(written ? 0 : 1);  // no destructor runs, as under SIGKILL
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(entriesIn("."), 3u);

    removeLeftoverSaves(Folder(""), [](std::string_view name) { return name == "game.sgf"; });
    EXPECT_EQ(entriesIn("."), 2u);
    EXPECT_EQ(testing::readFile("game.sgf"), "old");
    EXPECT_EQ(testing::readFile(".game.sgf.abc123"), "rsync's");
}

// The hidden file of a save under way in this very process is held as well.
TEST(LeftoverSaves, LeavesTheFileOfASaveUnderWay)
{
    testing::TemporaryFolder folder;
    testing::writeFile("game.sgf", "old");
    testing::actAsWithoutUnnamedFiles(true);
    SaveTo save("game.sgf");
    testing::actAsWithoutUnnamedFiles(false);
    ASSERT_TRUE(save.file);
    ASSERT_EQ(entriesIn("."), 2u);
    removeLeftoverSaves(Folder(""), [](std::string_view name) { return name == "game.sgf"; });
    EXPECT_EQ(entriesIn("."), 2u);
    EXPECT_TRUE(save.file->write("new"));
    EXPECT_EQ(save.file->commit(), WriteOutcome::written);
    EXPECT_EQ(testing::readFile("game.sgf"), "new");
    EXPECT_EQ(entriesIn("."), 1u);
}

}  // namespace
}  // namespace ugf2sgf::platform
