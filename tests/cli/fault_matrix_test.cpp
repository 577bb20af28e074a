// The whole program under faults: ugf2sgf-cli runs as a child process in a fresh folder laid out
// for one fault, and each case checks the exact message, the exit code, and that nothing was
// lost: every file that was there before is there unchanged, and nothing else appeared (no
// temporary file of a save) but the outputs the case expects.
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "batch/file_table.h"
#include "batch/line_breaks.h"
#include "batch/record_conversion.h"
#include "conversion/convert_record.h"
#include "conversion/move_list_oracle.h"
#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::writeFile;

constexpr std::string_view cliPath = UGF2SGF_CLI_PATH;
// Generous, for the sanitizer build: a run that needs this long is hanging.
constexpr std::chrono::seconds runTimeLimit{30};

// ---- The child process ------------------------------------------------------------------------

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept
    {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

struct Pipe {
    Descriptor read;
    Descriptor write;
};

Pipe makePipe()
{
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    return {Descriptor(ends[0]), Descriptor(ends[1])};
}

struct ChildRun {
    int exitCode = -1;  // 128 + the signal's number for a child killed by a signal
    bool timedOut = false;
    std::string out;
    std::string err;
    std::int64_t peakResidentBytes = 0;
};

// An ordinary user to run the program as, where permissions matter: the tests run as root in CI,
// and root may write where no one else may.
struct OrdinaryUser {
    uid_t uid;
    gid_t gid;
    // The program that drops root's privileges before it starts ugf2sgf-cli: setpriv or runuser.
    std::vector<std::string> switchUser;
};

// Nothing when the tests do not run as root or neither setpriv nor runuser is there.
std::optional<OrdinaryUser> ordinaryUser()
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        return std::nullopt;
    }
    const std::string uid = std::to_string(nobody->pw_uid);
    const std::string gid = std::to_string(nobody->pw_gid);
    for (const char* setpriv : {"/usr/bin/setpriv", "/bin/setpriv"}) {
        if (::access(setpriv, X_OK) == 0) {
            return OrdinaryUser{nobody->pw_uid, nobody->pw_gid,
                                {setpriv, "--reuid=" + uid, "--regid=" + gid, "--clear-groups", "--"}};
        }
    }
    for (const char* runuser : {"/usr/sbin/runuser", "/sbin/runuser"}) {
        if (::access(runuser, X_OK) == 0) {
            return OrdinaryUser{nobody->pw_uid, nobody->pw_gid, {runuser, "-u", "nobody", "--"}};
        }
    }
    return std::nullopt;
}

// Gives the folder and everything in it to the user, links themselves rather than their targets;
// modes are set again afterwards, since a change of owner takes setuid and setgid bits away.
void handOver(const fs::path& folder, const OrdinaryUser& user)
{
    const auto giveAway = [&user](const fs::path& path) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || ::lchown(path.c_str(), user.uid, user.gid) != 0
            || (!S_ISLNK(status.st_mode) && ::chmod(path.c_str(), status.st_mode & 07777) != 0)) {
            throw std::runtime_error("cannot hand over " + path.string());
        }
    };
    giveAway(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        giveAway(entry.path());
    }
}

// Where the program's standard output goes: a pipe the test reads, /dev/full, or a pipe whose
// reader has gone before the program starts.
enum class StandardOutput { readPipe, fullDevice, closedPipe };

struct RunSettings {
    std::optional<rlim_t> fileSizeLimit;
    const OrdinaryUser* user = nullptr;
    std::vector<std::string> arguments;
    StandardOutput output = StandardOutput::readPipe;
    std::optional<rlim_t> addressSpaceLimit;
    bool traced = false;  // stopped at its exec for the test to follow with ptrace
};

struct StartedProgram {
    pid_t child;
    Pipe out;
    Pipe err;
};

// Between fork and exec only async-signal-safe calls: the umask, the limit, the signal
// disposition (an ignored signal stays ignored across exec) and the standard streams.
[[noreturn]] void becomeTheProgram(const StartedProgram& started, int input, int otherOutput,
                                   const RunSettings& settings, const std::vector<char*>& arguments)
{
    ::umask(022);
    if (settings.addressSpaceLimit) {
        const rlimit limit{*settings.addressSpaceLimit, *settings.addressSpaceLimit};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            ::_exit(126);
        }
    }
    if (settings.fileSizeLimit) {
        const rlimit limit{*settings.fileSizeLimit, *settings.fileSizeLimit};
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::sigaction(SIGXFSZ, &ignore, nullptr) != 0) {
            ::_exit(126);
        }
    }
    const int output = otherOutput >= 0 ? otherOutput : started.out.write.get();
    if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0
        || ::dup2(started.err.write.get(), STDERR_FILENO) < 0) {
        ::_exit(126);
    }
    if (settings.traced && ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
        ::_exit(126);
    }
    ::execv(arguments[0], arguments.data());
    ::_exit(127);
}

// Starts ugf2sgf-cli with the settings' arguments in the working directory, as a user starting
// it there.
StartedProgram startProgram(const RunSettings& settings)
{
    std::vector<std::string> command;
    if (settings.user != nullptr) {
        command = settings.user->switchUser;
    }
    command.emplace_back(cliPath);
    command.insert(command.end(), settings.arguments.begin(), settings.arguments.end());
    std::vector<char*> arguments;
    for (std::string& argument : command) {
        arguments.push_back(argument.data());
    }
    arguments.push_back(nullptr);

    StartedProgram started{-1, makePipe(), makePipe()};
    const Descriptor input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    Descriptor otherOutput;
    if (settings.output == StandardOutput::fullDevice) {
        otherOutput.reset(::open("/dev/full", O_WRONLY | O_CLOEXEC));
        if (otherOutput.get() < 0) {
            throw std::runtime_error("cannot open /dev/full");
        }
    } else if (settings.output == StandardOutput::closedPipe) {
        Pipe closed = makePipe();
        closed.read.reset();
        otherOutput = std::move(closed.write);
    }
    started.child = ::fork();
    if (started.child < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (started.child == 0) {
        becomeTheProgram(started, input.get(), otherOutput.get(), settings, arguments);
    }
    started.out.write.reset();
    started.err.write.reset();
    return started;
}

// Reads what the program writes until it ends, and how it ended.
ChildRun waitForProgram(StartedProgram& started)
{
    ChildRun run;
    std::array<pollfd, 2> streams{{{started.out.read.get(), POLLIN, 0}, {started.err.read.get(), POLLIN, 0}}};
    const std::array<std::string*, 2> sinks{&run.out, &run.err};
    const auto deadline = std::chrono::steady_clock::now() + runTimeLimit;
    int streamsOpen = 2;
    while (streamsOpen > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            ::kill(started.child, SIGKILL);
            break;
        }
        if (::poll(streams.data(), streams.size(), static_cast<int>(left.count())) <= 0) {
            continue;  // interrupted, or the time is up: the deadline check decides
        }
        for (std::size_t n = 0; n < streams.size(); ++n) {
            if (streams[n].fd < 0 || streams[n].revents == 0) {
                continue;
            }
            std::array<char, 4096> chunk{};
            const ssize_t got = ::read(streams[n].fd, chunk.data(), chunk.size());
            if (got > 0) {
                sinks[n]->append(chunk.data(), static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                streams[n].fd = -1;
                --streamsOpen;
            }
        }
    }

    int status = 0;
    rusage usage{};
    while (::wait4(started.child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peakResidentBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;  // Linux counts KiB
    return run;
}

ChildRun runProgram(const RunSettings& settings)
{
    StartedProgram started = startProgram(settings);
    return waitForProgram(started);
}

// ---- What the folder holds --------------------------------------------------------------------

struct EntryState {
    fs::file_type type = fs::file_type::none;
    fs::perms permissions = fs::perms::none;
    std::uintmax_t size = 0;
    std::string content;  // regular files up to contentLimit; larger ones by size only
    std::string linkTarget;
    bool operator==(const EntryState&) const = default;
};

constexpr std::uintmax_t contentLimit = std::uintmax_t{1} << 20;

// Every entry under the folder by its relative path; links are not followed, FIFOs not opened.
// A folder or file that the test itself may not read (when it runs as a user other than root)
// is taken without its entries or content.
std::map<std::string, EntryState> snapshotOf(const fs::path& folder)
{
    std::map<std::string, EntryState> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied)) {
        const fs::file_status status = entry.symlink_status();
        EntryState state{status.type(), status.permissions()};
        if (status.type() == fs::file_type::regular) {
            state.size = entry.file_size();
            if (state.size <= contentLimit && ::access(entry.path().c_str(), R_OK) == 0) {
                state.content = readFile(entry.path());
            }
        } else if (status.type() == fs::file_type::symlink) {
            state.linkTarget = fs::read_symlink(entry.path()).string();
        }
        entries.emplace(entry.path().lexically_relative(folder).string(), std::move(state));
    }
    return entries;
}

// Every entry that was there is there unchanged, but the outputs that the run replaces and the
// leftovers of killed saves that it removes; nothing else appeared but the new outputs.
void expectNothingLost(const std::map<std::string, EntryState>& before, const std::map<std::string, EntryState>& after,
                       const std::vector<std::string>& newOutputs, const std::vector<std::string>& replacedOutputs = {},
                       const std::vector<std::string>& removedLeftovers = {})
{
    for (const auto& [path, state] : before) {
        const auto found = after.find(path);
        const bool replaced = std::ranges::find(replacedOutputs, path) != replacedOutputs.end();
        if (std::ranges::find(removedLeftovers, path) != removedLeftovers.end()) {
            EXPECT_EQ(found, after.end()) << path << " was left";
        } else if (found == after.end()) {
            ADD_FAILURE() << path << " is gone";
        } else if (replaced) {
            EXPECT_FALSE(found->second == state) << path << " was not replaced";
        } else {
            EXPECT_TRUE(found->second == state) << path << " was changed";
        }
    }
    for (const auto& [path, state] : after) {
        if (!before.contains(path) && std::ranges::find(newOutputs, path) == newOutputs.end()) {
            ADD_FAILURE() << path << " was left behind";
        }
    }
    for (const std::string& path : newOutputs) {
        EXPECT_TRUE(after.contains(path) && !before.contains(path)) << path << " was not written";
    }
}

// ---- Layouts -----------------------------------------------------------------------------------

constexpr std::string_view smallRecord = "[Header]\r\nPlace=Hall\r\n[Data]\r\nPD,B1,0\r\nDP,W2,0\r\n";
constexpr std::string_view smallRecordSgf = "(;GM[1]FF[1]SZ[19]\r\nPC[Hall]\r\n;B[pd];W[dp])";

// An output folder as a user keeps it: an output of an earlier run and a file of the user's own.
void outputFolderWithOldOutput(const std::string& outputName)
{
    fs::create_directory("SGF");
    writeFile("SGF/" + outputName, "(;GM[1]FF[1]SZ[19]\r\nGN[from an earlier run]\r\n;B[aa])");
    writeFile("SGF/notes.txt", "the user's own file\n");
}

// A record whose output is far longer than the 4 KiB the full-disk case allows.
std::string recordOfMoves(int moves)
{
    std::string record = "[Data]\r\n";
    for (int n = 0; n < moves; ++n) {
        record += static_cast<char>('A' + n % 19);
        record += static_cast<char>('A' + n / 19 % 19);
        record += ",B1,0\r\n";
    }
    return record;
}

// Every key's value is the rest of one long line of "]": the output holds that line six times
// over, each "]" escaped, many times the record's size.
std::string recordOfSharedBrackets(std::size_t brackets)
{
    return "[Header]\r\nBMemb1=WMemb1=Title=Date=Place=Winner=B,Hdcp=0," + std::string(brackets, ']') + "\r\n";
}

constexpr std::size_t sharedBrackets = std::size_t{2} << 20;

constexpr int randomRecordCount = 24;

std::string randomRecordName(int n)
{
    std::array<char, 32> name{};
    std::snprintf(name.data(), name.size(), "random-%02d", n);
    return name.data();
}

// Even-numbered records are uniform random bytes; odd-numbered ones are random runs of the
// pieces the conversion looks for (keys, the move section's marker, line breaks of every kind,
// lead bytes, the SGF delimiters), so that the random text reaches every step.
std::string randomRecord(int n)
{
    static constexpr std::array<std::string_view, 22> pieces{
        "[Data]\r\n", "BMemb1=", "PlayerB=", "WMemb1=", "PlayerW=", "Title=", "Date=", "Place=",
        "Winner=",    "Hdcp=",   "\r\n",     "\r",      "\n",       ",",      "]",     "\\",
        "\x83",       "\x81\x5C", "PD,",     "0",       "?,??",     std::string_view("\0", 1)};
    std::mt19937 random(static_cast<std::uint32_t>(6000 + n));
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size());  // the last draw: a random byte
    std::string record;
    const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 20000)(random);
    while (record.size() < length) {
        const std::size_t drawn = n % 2 == 0 ? pieces.size() : piece(random);
        if (drawn == pieces.size()) {
            record += static_cast<char>(byte(random));
        } else {
            record += pieces[drawn];
        }
    }
    return record;
}

// A file as a save killed by SIGKILL leaves it: a child process writes it, holds it locked as a
// save holds its file, and is killed while it holds it.
void leaveAsAKilledSave(const std::string& path, std::string_view bytes)
{
    Pipe ready = makePipe();
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (child == 0) {
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const bool held = file >= 0 && ::flock(file, LOCK_EX) == 0
            && ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        const char said = held ? 'h' : 'f';
        if (::write(ready.write.get(), &said, 1) != 1 || !held) {
            ::_exit(1);
        }
        for (;;) {
            ::pause();
        }
    }
    ready.write.reset();
    char said = 0;
    const bool heard = ::read(ready.read.get(), &said, 1) == 1;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!heard || said != 'h') {
        throw std::runtime_error("the child could not leave " + path);
    }
}

// ---- The matrix --------------------------------------------------------------------------------

struct FaultCase {
    std::string name;
    std::function<void()> arrange;
    std::vector<std::string> arguments;
    StandardOutput output = StandardOutput::readPipe;
    std::optional<rlim_t> fileSizeLimit;
    std::optional<rlim_t> addressSpaceLimit;  // not under the sanitizers, which reserve far more
    int exitCode = 0;
    std::string out;
    std::string err;
    // Instead of err where it depends on the folder's listing order: made once it is arranged.
    std::function<std::string()> errOfArranged;
    std::vector<std::string> newOutputs;
    std::vector<std::string> replacedOutputs;
    std::vector<std::string> removedLeftovers;  // files that killed saves left, which the run removes
    // Files the test holds locked while the program runs, as a live run holds its saves' files.
    std::vector<std::string> heldByALiveRun;
    bool asOrdinaryUser = false;  // where root could do what the user may not
    bool asRoot = false;          // where only root can do what the case needs
    std::optional<std::int64_t> peakResidentLimit;
    std::function<void()> verify;
};

void PrintTo(const FaultCase& fault, std::ostream* stream)
{
    *stream << fault.name;
}

const std::string oneRecordCounted = "UGF Count = 1\n";
const std::string longestName = std::string(195, 'a') + ".ugf";  // 199 bytes, a slot's limit
const std::string nameTooLong = std::string(196, 'b') + ".ugf";
// A failure's line: the record's path from the folder given, the fixed message, and then the
// system's reason on a line of its own.
const std::string cannotCreateGameSgf = "game.ugf: ﾌｧｲﾙ ./SGF/game.sgf を作成できません.\n";
const std::string permissionDenied = "  Permission denied\n";

const std::string oneRecordConverted = "UGF Count = 1\nUGF ==> SGF OK\n";

// A regular file of its own (not a link) with exactly these permissions and this content.
void expectPlainOutput(const std::string& path, int mode, std::string_view content)
{
    const fs::file_status status = fs::symlink_status(path);
    EXPECT_EQ(status.type(), fs::file_type::regular) << path;
    EXPECT_EQ(static_cast<int>(status.permissions()), mode) << path;
    EXPECT_EQ(readFile(path), content) << path;
}

// The record of the working directory that the batch converts first.
std::string firstRecordTaken()
{
    auto fileTable = std::make_unique<FileTableArray>();
    return recordsOfTable(".", *fileTable, scanInputs(".", *fileTable)).front().name;
}

// The records of the working directory in the order the batch converts them.
std::vector<std::string> recordNamesInTableOrder()
{
    auto fileTable = std::make_unique<FileTableArray>();
    std::vector<std::string> names;
    for (const BatchRecord& record : recordsOfTable(".", *fileTable, scanInputs(".", *fileTable))) {
        names.push_back(record.name);
    }
    return names;
}

std::vector<FaultCase> faultCases()
{
    std::vector<FaultCase> cases;
    cases.push_back({
        .name = "FullDiskDuringASave",
        .arrange = [] {
            writeFile("game.ugf", recordOfMoves(2000));
            outputFolderWithOldOutput("game.sgf");
        },
        .fileSizeLimit = 4096,
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = "game.ugf: ｽﾄﾘｰﾑへの書き込みｴﾗｰ.\n  File too large\n",
    });
    cases.push_back({
        .name = "InputThatVanished",
        .arrange = [] {
            fs::create_symlink("gone.ugf", "game.ugf");
            outputFolderWithOldOutput("game.sgf");
        },
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = "game.ugf: ﾌｧｲﾙ game.ugf は開けません.\n  No such file or directory\n",
    });
    cases.push_back({
        .name = "PlainFileNamedSgf",
        .arrange = [] {
            fs::create_directory("games");
            writeFile("games/game.ugf", smallRecord);
            writeFile("games/SGF", "a file, not a folder\n");
        },
        .arguments = {"games"},
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = "games/game.ugf: ﾌｧｲﾙ ./SGF/game.sgf を作成できません.\n  games/SGF is not a folder\n",
    });
    cases.push_back({
        .name = "ReadOnlyOutput",
        .arrange = [] {
            writeFile("game.ugf", smallRecord);
            outputFolderWithOldOutput("game.sgf");
            fs::permissions("SGF/game.sgf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        },
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = cannotCreateGameSgf + permissionDenied,
    });
    cases.push_back({
        .name = "RecordBeyondTheCapacity",
        .arrange = [] {
            writeFile("big.ugf", "");
            fs::resize_file("big.ugf", std::uintmax_t{300} * 1024 * 1024);  // sparse: no disk used
            outputFolderWithOldOutput("big.sgf");
        },
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = "big.ugf: 文字列の大きさが ﾒﾓ の制限を越えました.\n  File too large\n",
        // Refused unread: the program stays far below the record's size, under the sanitizers too.
        .peakResidentLimit = std::int64_t{64} * 1024 * 1024,
    });
    cases.push_back({
        .name = "RecordBeyondTheMemoryAllowed",
        .arrange = [] {
            writeFile("big.ugf", std::string(std::size_t{40} << 20, 'x'));
            outputFolderWithOldOutput("big.sgf");
        },
        .addressSpaceLimit = rlim_t{32} << 20,
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = "big.ugf: ﾒﾓﾘが不足しています.\n",
    });
    cases.push_back({
        .name = "FifoNamedLikeARecord",
        .arrange = [] {
            if (::mkfifo("x.ugf", 0644) != 0) {
                throw std::runtime_error("cannot make a FIFO");
            }
            writeFile("game.ugf", smallRecord);
            outputFolderWithOldOutput("other.sgf");
        },
        .exitCode = 0,
        .out = "UGF Count = 1\nUGF ==> SGF OK\n",
        .err = "",
        .newOutputs = {"SGF/game.sgf"},
        .verify = [] { EXPECT_EQ(readFile("SGF/game.sgf"), smallRecordSgf); },
    });

    // An old output that is a link: the new output replaces the link itself, as a regular file of
    // 0644 (the umask is 022), and leaves what it led to as it was.
    cases.push_back({
        .name = "OldOutputLinkedToASetuidProgram",
        .arrange = [] {
            writeFile("game.ugf", smallRecord);
            fs::create_directory("SGF");
            writeFile("setuid-program", "#!/bin/sh\necho run as its owner\n");
            fs::permissions("setuid-program", static_cast<fs::perms>(04755));
            fs::create_symlink("../setuid-program", "SGF/game.sgf");
        },
        .out = oneRecordConverted,
        .replacedOutputs = {"SGF/game.sgf"},
        .verify = [] { expectPlainOutput("SGF/game.sgf", 0644, smallRecordSgf); },
    });
    cases.push_back({
        .name = "OldOutputLinkedToDevNull",
        .arrange = [] {
            writeFile("game.ugf", smallRecord);
            fs::create_directory("SGF");
            fs::create_symlink("/dev/null", "SGF/game.sgf");
        },
        .out = oneRecordConverted,
        .replacedOutputs = {"SGF/game.sgf"},
        .verify = [] {
            expectPlainOutput("SGF/game.sgf", 0644, smallRecordSgf);
            EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
        },
    });
    // A regular old output lends its permissions, but never an execute, setuid, setgid or sticky
    // bit, nor write for others.
    cases.push_back({
        .name = "OldOutputsWithExecuteSetuidSetgidStickyAndOthersWriteBits",
        .arrange = [] {
            outputFolderWithOldOutput("a.sgf");
            for (const auto& [name, mode] :
                 {std::pair{"a", 04755}, std::pair{"b", 02775}, std::pair{"c", 01664}, std::pair{"d", 06777}}) {
                writeFile(std::string(name) + ".ugf", smallRecord);
                writeFile("SGF/" + std::string(name) + ".sgf", "old");
                fs::permissions("SGF/" + std::string(name) + ".sgf", static_cast<fs::perms>(mode));
            }
        },
        .out = "UGF Count = 4\nUGF ==> SGF OK\n",
        .replacedOutputs = {"SGF/a.sgf", "SGF/b.sgf", "SGF/c.sgf", "SGF/d.sgf"},
        .asOrdinaryUser = true,
        .verify = [] {
            expectPlainOutput("SGF/a.sgf", 0644, smallRecordSgf);
            expectPlainOutput("SGF/b.sgf", 0664, smallRecordSgf);
            expectPlainOutput("SGF/c.sgf", 0664, smallRecordSgf);
            expectPlainOutput("SGF/d.sgf", 0664, smallRecordSgf);
        },
    });
    // root, replacing an output that another user owns, gives the new one that user and group.
    cases.push_back({
        .name = "OutputOfAnotherUserReplacedByRoot",
        .arrange = [] {
            writeFile("game.ugf", smallRecord);
            outputFolderWithOldOutput("game.sgf");
            if (::chown("SGF/game.sgf", 65534, 65534) != 0) {
                throw std::runtime_error("cannot give the old output away");
            }
            fs::permissions("SGF/game.sgf", static_cast<fs::perms>(0640));
        },
        .out = oneRecordConverted,
        .replacedOutputs = {"SGF/game.sgf"},
        .asRoot = true,
        .verify = [] {
            expectPlainOutput("SGF/game.sgf", 0640, smallRecordSgf);
            struct stat status {};
            ASSERT_EQ(::stat("SGF/game.sgf", &status), 0);
            EXPECT_EQ(status.st_uid, 65534u);
            EXPECT_EQ(status.st_gid, 65534u);
        },
    });
    // An SGF that is a link to another folder, or no folder, fails each record of its folder with
    // the create failure, in a one-folder run as with -r; the other folder is left as it was, even
    // a file there under the hidden name of a killed save of the record's output.
    cases.push_back({
        .name = "OutputFolderLinkedToAnotherFolder",
        .arrange = [] {
            writeFile("game.ugf", smallRecord);
            fs::create_directory("elsewhere");
            writeFile("elsewhere/game.sgf", "another folder's file\n");
            writeFile("elsewhere/.game.sgf.ugf2sgf-Kd83Jq.tmp", "another folder's hidden file\n");
            fs::create_directory_symlink("elsewhere", "SGF");
        },
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = cannotCreateGameSgf + "  SGF is a link, not a folder\n",
    });
    cases.push_back({
        .name = "OutputFolderLinkedToAnotherFolderInATree",
        .arrange = [] {
            writeFile("a.ugf", smallRecord);
            writeFile("b.ugf", smallRecord);
            fs::create_directories("games/elsewhere");
            writeFile("games/elsewhere/a.sgf", "another folder's file\n");
            writeFile("games/elsewhere/.b.sgf.ugf2sgf-x0Y9zA.tmp", "another folder's hidden file\n");
            fs::create_directory_symlink("games/elsewhere", "SGF");
            writeFile("games/c.ugf", smallRecord);
        },
        .arguments = {"-r"},
        .exitCode = 1,
        .out = "UGF Count = 3\nUGF ==> SGF: 1 converted, 2 failed, 0 passed over\n",
        .err = "a.ugf: ﾌｧｲﾙ ./SGF/a.sgf を作成できません.\n  SGF is a link, not a folder\n"
               "b.ugf: ﾌｧｲﾙ ./SGF/b.sgf を作成できません.\n  SGF is a link, not a folder\n",
        .newOutputs = {"games/SGF", "games/SGF/c.sgf"},
    });
    cases.push_back({
        .name = "PlainFileNamedSgfInATree",
        .arrange = [] {
            writeFile("a.ugf", smallRecord);
            writeFile("b.ugf", smallRecord);
            writeFile("SGF", "a file, not a folder\n");
        },
        .arguments = {"-r"},
        .exitCode = 1,
        .out = "UGF Count = 2\nUGF ==> SGF: 0 converted, 2 failed, 0 passed over\n",
        .err = "a.ugf: ﾌｧｲﾙ ./SGF/a.sgf を作成できません.\n  SGF is not a folder\n"
               "b.ugf: ﾌｧｲﾙ ./SGF/b.sgf を作成できません.\n  SGF is not a folder\n",
    });
    // A user without root's privileges: new outputs are linked in, old ones replaced.
    cases.push_back({
        .name = "SavedByAnOrdinaryUser",
        .arrange = [] {
            writeFile("new.ugf", smallRecord);
            writeFile("old.ugf", smallRecord);
            outputFolderWithOldOutput("old.sgf");
            fs::permissions("SGF/old.sgf", static_cast<fs::perms>(0664));
        },
        .out = "UGF Count = 2\nUGF ==> SGF OK\n",
        .newOutputs = {"SGF/new.sgf"},
        .replacedOutputs = {"SGF/old.sgf"},
        .asOrdinaryUser = true,
        .verify = [] {
            expectPlainOutput("SGF/new.sgf", 0644, smallRecordSgf);
            expectPlainOutput("SGF/old.sgf", 0664, smallRecordSgf);
        },
    });
    // A record's folder where the SGF folder cannot be made: each record says why.
    cases.push_back({
        .name = "RecordFolderNotWritable",
        .arrange = [] {
            writeFile("game.ugf", smallRecord);
            fs::permissions(".", static_cast<fs::perms>(0555));
        },
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = cannotCreateGameSgf + permissionDenied,
        .asOrdinaryUser = true,
    });
    cases.push_back({
        .name = "OutputFolderNotWritable",
        .arrange = [] {
            writeFile("game.ugf", smallRecord);
            outputFolderWithOldOutput("game.sgf");
            fs::permissions("SGF", static_cast<fs::perms>(0555));
        },
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = cannotCreateGameSgf + permissionDenied,
        .asOrdinaryUser = true,
    });
    // Two records with one output name: the first output stays, the second record fails on it.
    cases.push_back({
        .name = "TwoRecordsOneOutput",
        .arrange = [] {
            writeFile("a.ugf", "[Header]\r\nPlayerB=Lower case\r\n");
            writeFile("a.UGF", "[Header]\r\nPlayerB=Upper case\r\n");
            outputFolderWithOldOutput("other.sgf");
        },
        .exitCode = 1,
        .out = "UGF Count = 2\n",
        // No system refused: the output is another record's, and no reason follows.
        .errOfArranged = [] {
            return (firstRecordTaken() == "a.ugf" ? "a.UGF" : "a.ugf") + std::string(": ﾌｧｲﾙ ./SGF/a.sgf を作成できません.\n");
        },
        .newOutputs = {"SGF/a.sgf"},
        .verify = [] { EXPECT_EQ(readFile("SGF/a.sgf"), convertRecord(readFile(firstRecordTaken()))); },
    });
    cases.push_back({
        .name = "FolderThatCannotBeListed",
        .arrange = [] {
            fs::create_directory("locked");
            writeFile("locked/game.ugf", smallRecord);
            fs::permissions("locked", fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_exec
                                          | fs::perms::others_exec);
        },
        .arguments = {"locked"},
        .exitCode = 1,
        .out = "",
        .err = "ugf2sgf-cli: cannot list the folder locked\n",
        .asOrdinaryUser = true,
    });
    cases.push_back({
        .name = "RecordNameOf200Bytes",
        .arrange = [] {
            writeFile(longestName, smallRecord);
            writeFile(nameTooLong, smallRecord);
            outputFolderWithOldOutput("other.sgf");
        },
        .exitCode = 1,
        .out = "UGF Count = 1\nUGF ==> SGF: 1 converted, 0 failed, 1 passed over\n",
        .err = "ugf2sgf-cli: passed over " + nameTooLong + ": its name is 200 bytes or longer\n",
        .newOutputs = {"SGF/" + longestName.substr(0, longestName.size() - 3) + "sgf"},
    });
    cases.push_back({
        .name = "ControlBytesInAName",
        .arrange = [] {
            fs::create_symlink("gone.ugf", "a\x1b]0;owned\x07\r\n\x7f.ugf");
            outputFolderWithOldOutput("other.sgf");
        },
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = "a\\x1B]0;owned\\x07\\x0D\\x0A\\x7F.ugf: ﾌｧｲﾙ a\\x1B]0;owned\\x07\\x0D\\x0A\\x7F.ugf は開けません.\n"
               "  No such file or directory\n",
    });
    // Files that hold no game (empty, other bytes, an SGF file named .ugf) are converted as any
    // record is, and each is named in a warning that changes neither the outputs nor the exit code.
    const auto filesHoldingNoGame = [] {
        writeFile("game.ugf", smallRecord);
        writeFile("empty.ugf", "");
        writeFile("sgf.ugf", "(;GM[1]FF[4]SZ[19];B[pd])");
        writeFile("data.ugf", "[data]\r\nPD,B1,10\r\n");  // a section's name is matched exactly
    };
    const std::string noGameWarnings = "ugf2sgf-cli: no game found in data.ugf: it holds neither [Header] nor [Data]\n"
                                       "ugf2sgf-cli: no game found in empty.ugf: it holds neither [Header] nor [Data]\n"
                                       "ugf2sgf-cli: no game found in sgf.ugf: it holds neither [Header] nor [Data]\n";
    for (const bool tree : {false, true}) {
        cases.push_back({
            .name = tree ? "FilesHoldingNoGameInATree" : "FilesHoldingNoGame",
            .arrange = filesHoldingNoGame,
            .arguments = tree ? std::vector<std::string>{"-r"} : std::vector<std::string>{},
            .out = tree ? "UGF Count = 4\nUGF ==> SGF: 4 converted, 0 failed, 0 passed over\n" : "UGF Count = 4\nUGF ==> SGF OK\n",
            .errOfArranged = tree ? std::function<std::string()>{} : std::function<std::string()>{[noGameWarnings] {
                // A one-folder run takes its records in the order of its table, as the folder lists them.
                std::string warnings;
                for (const std::string& name : recordNamesInTableOrder()) {
                    if (name != "game.ugf") {
                        warnings += "ugf2sgf-cli: no game found in " + name + ": it holds neither [Header] nor [Data]\n";
                    }
                }
                return warnings;
            }},
            .newOutputs = {"SGF", "SGF/game.sgf", "SGF/empty.sgf", "SGF/sgf.sgf", "SGF/data.sgf"},
            .verify = [] { EXPECT_EQ(readFile("SGF/game.sgf"), smallRecordSgf); },
        });
        if (tree) {
            cases.back().err = noGameWarnings;
        }
    }
    cases.push_back({
        .name = "StandardOutputThatCannotBeWritten",
        .arrange = [] { writeFile("game.ugf", smallRecord); },
        .output = StandardOutput::fullDevice,
        .exitCode = 1,
        .out = "",
        .err = "ugf2sgf-cli: cannot write to standard output\n",
        .newOutputs = {"SGF", "SGF/game.sgf"},
        .verify = [] { EXPECT_EQ(readFile("SGF/game.sgf"), smallRecordSgf); },
    });
    // A reader that has gone (`| head -1`) is told as a full disk is, not by death from SIGPIPE.
    for (const auto& [name, arguments, newOutputs] :
         {std::tuple<std::string, std::vector<std::string>, std::vector<std::string>>{
              "StandardOutputAClosedPipe", {}, {"SGF", "SGF/game.sgf"}},
          {"TreeRunIntoAClosedPipe", {"-r"}, {"SGF", "SGF/game.sgf"}},
          {"HelpIntoAClosedPipe", {"--help"}, {}}}) {
        cases.push_back({
            .name = name,
            .arrange = [] { writeFile("game.ugf", smallRecord); },
            .arguments = arguments,
            .output = StandardOutput::closedPipe,
            .exitCode = 1,
            .out = "",
            .err = "ugf2sgf-cli: cannot write to standard output\n",
            .newOutputs = newOutputs,
        });
    }
    cases.push_back({
        .name = "TreeWithADanglingLinkAnUnreadableRecordAndAFolderThatCannotBeListed",
        .arrange = [] {
            writeFile("first.ugf", smallRecord);
            outputFolderWithOldOutput("other.sgf");
            fs::create_directories("games/2020");
            fs::create_directories("games/2021");
            fs::create_directories("games/locked");
            fs::create_directories("games/.hidden");
            writeFile("games/2020/a.ugf", smallRecord);
            fs::create_symlink("moved-away.ugf", "games/2020/gone.ugf");
            writeFile("games/2020/secret.ugf", smallRecord);
            fs::permissions("games/2020/secret.ugf", fs::perms::none);
            writeFile("games/2021/b.ugf", smallRecord);
            writeFile("games/2021/" + nameTooLong, smallRecord);
            writeFile("games/locked/c.ugf", smallRecord);
            fs::permissions("games/locked", fs::perms::owner_write | fs::perms::owner_exec);
            writeFile("games/.hidden/d.ugf", smallRecord);
            fs::create_directory_symlink("2021", "games/link");
        },
        .arguments = {"-r", "-j", "2"},
        .exitCode = 1,
        .out = "UGF Count = 5\nUGF ==> SGF: 3 converted, 3 failed, 1 passed over\n",
        .err = "ugf2sgf-cli: cannot list the folder games/locked\n"
               "ugf2sgf-cli: passed over games/2021/" + nameTooLong + ": its name is 200 bytes or longer\n"
               "games/2020/gone.ugf: ﾌｧｲﾙ gone.ugf は開けません.\n"
               "  No such file or directory\n"
               "games/2020/secret.ugf: ﾌｧｲﾙ secret.ugf は開けません.\n"
               "  Permission denied\n",
        .newOutputs = {"SGF/first.sgf", "games/2020/SGF", "games/2020/SGF/a.sgf", "games/2021/SGF",
                       "games/2021/SGF/b.sgf"},
        .asOrdinaryUser = true,
        .verify = [] {
            for (const char* output : {"SGF/first.sgf", "games/2020/SGF/a.sgf", "games/2021/SGF/b.sgf"}) {
                EXPECT_EQ(readFile(output), smallRecordSgf) << output;
            }
        },
    });
    cases.push_back({
        .name = "OutputManyTimesTheRecordInBoundedMemory",
        .arrange = [] {
            writeFile("game.ugf", recordOfSharedBrackets(sharedBrackets));
            outputFolderWithOldOutput("other.sgf");
        },
        // The record and the output's buffer fit; the output, twelve times the record, would not.
        .addressSpaceLimit = rlim_t{32} << 20,
        .exitCode = 0,
        .out = "UGF Count = 1\nUGF ==> SGF OK\n",
        .err = "",
        .newOutputs = {"SGF/game.sgf"},
        .verify = [] {
            const std::string output = readFile("SGF/game.sgf");
            EXPECT_GT(output.size(), 10 * sharedBrackets);
            EXPECT_TRUE(output == convertRecord(recordOfSharedBrackets(sharedBrackets))) << "the output is not the conversion";
        },
    });

    // What a save killed by SIGKILL leaves, a file under the hidden name of its output that no
    // one holds, goes in the next run that writes that output, in one folder or in a tree; hidden
    // names of outputs that no record of the run has stay, as do other hidden files.
    const auto leftoversOfKilledSaves = [] {
        writeFile("game.ugf", smallRecord);
        outputFolderWithOldOutput("game.sgf");
        leaveAsAKilledSave("SGF/.game.sgf.ugf2sgf-Kd83Jq.tmp", "(;GM[1]FF[1]SZ[19]\r\n;B[");
        writeFile("SGF/.game.sgf.ugf2sgf-x0Y9zA.tmp", "");
        writeFile("SGF/.other.sgf.ugf2sgf-Kd83Jq.tmp", "(;GM[1]");
        writeFile("SGF/.notes.txt.Kd83Jq", "the user's own hidden file\n");
        // Named like another program's temporary file of the output (rsync's), or the user's
        // backup of it: not ours, whatever the name.
        writeFile("SGF/.game.sgf.abc123", "rsync's file on its way\n");
        writeFile("SGF/.game.sgf.backup", "the user's backup\n");
        fs::create_directories("games/2020/SGF");
        writeFile("games/2020/a.ugf", smallRecord);
        writeFile("games/2020/SGF/.a.sgf.ugf2sgf-Pq7Rs1.tmp", "(;GM[1]FF[1]SZ[19]\r\nPC[Hall]\r\n;B[pd];W[dp])");
    };
    cases.push_back({
        .name = "LeftoversOfSavesKilledInAnEarlierRun",
        .arrange = leftoversOfKilledSaves,
        .arguments = {"-r", "-j", "2"},
        .out = "UGF Count = 2\nUGF ==> SGF: 2 converted, 0 failed, 0 passed over\n",
        .newOutputs = {"games/2020/SGF/a.sgf"},
        .replacedOutputs = {"SGF/game.sgf"},
        .removedLeftovers = {"SGF/.game.sgf.ugf2sgf-Kd83Jq.tmp", "SGF/.game.sgf.ugf2sgf-x0Y9zA.tmp", "games/2020/SGF/.a.sgf.ugf2sgf-Pq7Rs1.tmp"},
        .verify = [] { EXPECT_EQ(readFile("SGF/game.sgf"), smallRecordSgf); },
    });
    cases.push_back({
        .name = "LeftoverOfAKilledSaveInAOneFolderRun",
        .arrange = leftoversOfKilledSaves,
        .out = oneRecordConverted,
        .replacedOutputs = {"SGF/game.sgf"},
        .removedLeftovers = {"SGF/.game.sgf.ugf2sgf-Kd83Jq.tmp", "SGF/.game.sgf.ugf2sgf-x0Y9zA.tmp"},
    });
    // The same name held by a run still at work (here the test itself) is that run's save: it stays.
    cases.push_back({
        .name = "HiddenFileHeldByALiveRun",
        .arrange = leftoversOfKilledSaves,
        .arguments = {"-r"},
        .out = "UGF Count = 2\nUGF ==> SGF: 2 converted, 0 failed, 0 passed over\n",
        .newOutputs = {"games/2020/SGF/a.sgf"},
        .replacedOutputs = {"SGF/game.sgf"},
        .removedLeftovers = {"SGF/.game.sgf.ugf2sgf-x0Y9zA.tmp", "games/2020/SGF/.a.sgf.ugf2sgf-Pq7Rs1.tmp"},
        .heldByALiveRun = {"SGF/.game.sgf.ugf2sgf-Kd83Jq.tmp"},
    });

    FaultCase random{
        .name = "RecordsOfRandomBytes",
        .arrange = [] {
            for (int n = 0; n < randomRecordCount; ++n) {
                writeFile(randomRecordName(n) + ".ugf", randomRecord(n));
            }
            outputFolderWithOldOutput("other.sgf");
        },
        .exitCode = 0,
        .out = "UGF Count = " + std::to_string(randomRecordCount) + "\nUGF ==> SGF OK\n",
        // Each record that holds neither section is named in a warning, in the order converted.
        .errOfArranged = [] {
            std::string warnings;
            for (const std::string& name : recordNamesInTableOrder()) {
                const std::string bytes = readFile(name);
                const std::string text = bytes.substr(0, bytes.find('\0'));
                if (text.find("[Header]") == std::string::npos && text.find("[Data]") == std::string::npos) {
                    warnings += "ugf2sgf-cli: no game found in " + name + ": it holds neither [Header] nor [Data]\n";
                }
            }
            return warnings;
        },
        .verify = [] {
            for (int n = 0; n < randomRecordCount; ++n) {
                const std::string output = readFile("SGF/" + randomRecordName(n) + ".sgf");
                EXPECT_TRUE(output.starts_with(sgfOpening)) << randomRecordName(n);
                const std::string fileBytes = randomRecord(n);
                std::string normalised;
                const auto recordText = recordTextOf(fileBytes, normalised, recordTextCapacity);
                ASSERT_TRUE(recordText) << randomRecordName(n);
                // The end, worked out the literal way: the last property line's CR LF, the move
                // list, the closing bracket.
                const std::string ending = "\r\n" + testing::literalMoveList(std::string(*recordText)).nodes + ")";
                ASSERT_GE(output.size(), ending.size()) << randomRecordName(n);
                EXPECT_EQ(output.substr(output.size() - ending.size()), ending) << randomRecordName(n);
                EXPECT_EQ(output, convertRecord(*recordText)) << randomRecordName(n);
            }
        },
    };
    for (int n = 0; n < randomRecordCount; ++n) {
        random.newOutputs.push_back("SGF/" + randomRecordName(n) + ".sgf");
    }
    cases.push_back(std::move(random));
    return cases;
}

class FaultMatrix : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultMatrix, ReportsExactlyAndLosesNothing)
{
    const FaultCase& fault = GetParam();
    const std::optional<OrdinaryUser> user = fault.asOrdinaryUser ? ordinaryUser() : std::nullopt;
    if (fault.asOrdinaryUser && !user) {
        GTEST_SKIP() << "warning: not run, since it needs an ordinary user, made by setpriv or runuser from root";
    }
    if (fault.asRoot && ::geteuid() != 0) {
        GTEST_SKIP() << "warning: not run, since it needs root";
    }
    testing::TemporaryFolder folder;
    fault.arrange();
    if (user) {
        handOver(folder.path(), *user);
    }
    std::vector<Descriptor> held;
    for (const std::string& path : fault.heldByALiveRun) {
        held.emplace_back(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(held.back().get(), LOCK_EX), 0) << path;
    }
    const auto before = snapshotOf(folder.path());
    const std::string expectedErr = fault.errOfArranged ? fault.errOfArranged() : fault.err;

#if defined(__SANITIZE_ADDRESS__)
    if (fault.addressSpaceLimit) {
        GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
    }
#endif
    const ChildRun run = runProgram({.fileSizeLimit = fault.fileSizeLimit,
                                     .user = user ? &*user : nullptr,
                                     .arguments = fault.arguments,
                                     .output = fault.output,
                                     .addressSpaceLimit = fault.addressSpaceLimit});

    ASSERT_FALSE(run.timedOut) << "ugf2sgf-cli did not end within " << runTimeLimit.count() << " s";
    EXPECT_EQ(run.exitCode, fault.exitCode);
    EXPECT_EQ(run.out, fault.out);
    EXPECT_EQ(run.err, expectedErr);
    expectNothingLost(before, snapshotOf(folder.path()), fault.newOutputs, fault.replacedOutputs, fault.removedLeftovers);
    if (fault.peakResidentLimit) {
        EXPECT_LT(run.peakResidentBytes, *fault.peakResidentLimit);
    }
    if (fault.verify) {
        fault.verify();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrix, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// ---- A save killed ----------------------------------------------------------------------------

// A record whose output (about 9 MB) takes the program a while to write: a million and a half
// moves, every point of the board in turn.
const std::string& largeRecord()
{
    static const std::string record = [] {
        const std::string everyPoint = recordOfMoves(19 * 19).substr(std::string_view("[Data]\r\n").size());
        std::string text = "[Data]\r\n";
        for (int round = 0; round < 4200; ++round) {
            text += everyPoint;
        }
        return text;
    }();
    return record;
}

// Whether the descriptor fd of the program is a file of the folder, as its output is while it is
// written (an unnamed file there shows as "FOLDER/#NUMBER (deleted)").
bool isFileOf(pid_t child, std::uint64_t fd, const fs::path& outputFolder)
{
    std::array<char, PATH_MAX> file{};
    const std::string descriptor = "/proc/" + std::to_string(child) + "/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(descriptor.c_str(), file.data(), file.size());
    return length > 0 && std::string_view(file.data(), static_cast<std::size_t>(length)).starts_with(outputFolder.string() + "/");
}

// The system calls of a save that a kill is placed at: a write into the output, or a call that
// names a file (a link or a rename; the program makes no other).
enum class SaveCall { writeToOutput, naming };

struct KillMoment {
    bool overAnOldOutput;
    SaveCall call;
    int occurrence;      // the first such call is 1
    bool afterTheCall;   // at its return, else at its entry
    bool outputFinished; // whether the output has its new text once the kill comes there
};

void PrintTo(const KillMoment& moment, std::ostream* stream)
{
    *stream << (moment.overAnOldOutput ? "over an old output, " : "a new output, ") << (moment.afterTheCall ? "after " : "at ")
            << (moment.call == SaveCall::naming ? "naming call " : "write ") << moment.occurrence;
}

// Follows the program from its start one system call at a time and kills it at the moment;
// false when it ended before.
bool killAtMoment(pid_t child, const KillMoment& moment, const fs::path& outputFolder)
{
    int status = 0;
    // Traced from its exec, where it stops first.
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return false;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int seen = 0;
    bool atTheCall = false;
    while (::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) == 0 && ::waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            continue;
        }
        __ptrace_syscall_info call{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof call, &call) <= 0) {
            return false;
        }
        if (call.op == PTRACE_SYSCALL_INFO_EXIT && atTheCall) {
            ::kill(child, SIGKILL);
            return true;
        }
        if (call.op != PTRACE_SYSCALL_INFO_ENTRY) {
            continue;
        }
        const std::uint64_t number = call.entry.nr;
        const bool counted = moment.call == SaveCall::naming
            ? number == SYS_linkat || number == SYS_renameat || number == SYS_renameat2
            : number == SYS_write && isFileOf(child, call.entry.args[0], outputFolder);
        if (counted && ++seen == moment.occurrence) {
            if (!moment.afterTheCall) {
                ::kill(child, SIGKILL);
                return true;
            }
            atTheCall = true;
        }
    }
    return false;
}

class SaveKilled : public ::testing::TestWithParam<KillMoment> {};

// SIGKILL at each step of a large save, placed on the program's system calls: the SGF folder
// holds nothing but finished outputs, the old ones as they were or the new one whole.
TEST_P(SaveKilled, LeavesNoFileButFinishedOutputs)
{
    const KillMoment moment = GetParam();
    testing::TemporaryFolder folder;
    writeFile("large.ugf", largeRecord());
    outputFolderWithOldOutput(moment.overAnOldOutput ? "large.sgf" : "other.sgf");
    const auto before = snapshotOf(folder.path());
    const fs::path outputFolder = fs::canonical("SGF");

    StartedProgram started = startProgram({.traced = true});
    const bool killed = killAtMoment(started.child, moment, outputFolder);
    const ChildRun run = waitForProgram(started);
    ASSERT_TRUE(killed) << "the program ended before the moment: " << run.out << run.err;
    EXPECT_EQ(run.exitCode, 128 + SIGKILL);

    auto after = snapshotOf(folder.path());
    const std::string newOutput = convertRecord(largeRecord());
    const bool betweenTheTwoNamings = moment.overAnOldOutput && moment.call == SaveCall::naming
        && (moment.occurrence == 1 ? moment.afterTheCall : !moment.afterTheCall);
    if (betweenTheTwoNamings) {
        // Linux cannot link a file over an existing name: a replacing save links the finished
        // output under a hidden name and renames it over the old one, so a kill between those
        // two calls leaves that hidden name, holding the whole new output, and nothing else.
        const auto hidden = std::ranges::find_if(after, [](const auto& entry) { return entry.first.starts_with("SGF/.large.sgf.ugf2sgf-"); });
        ASSERT_NE(hidden, after.end()) << "no hidden name holds the finished output";
        EXPECT_TRUE(readFile(hidden->first) == newOutput) << hidden->first << " is not the whole output";
        after.erase(hidden);
    }
    if (moment.outputFinished) {
        EXPECT_TRUE(readFile("SGF/large.sgf") == newOutput) << "the output is not whole";
        expectNothingLost(before, after, moment.overAnOldOutput ? std::vector<std::string>{} : std::vector<std::string>{"SGF/large.sgf"},
                          moment.overAnOldOutput ? std::vector<std::string>{"SGF/large.sgf"} : std::vector<std::string>{});
    } else {
        expectNothingLost(before, after, {});
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, SaveKilled,
                         ::testing::Values(KillMoment{false, SaveCall::writeToOutput, 1, false, false},
                                           KillMoment{false, SaveCall::writeToOutput, 3, true, false},
                                           KillMoment{false, SaveCall::naming, 1, false, false},
                                           KillMoment{false, SaveCall::naming, 1, true, true},
                                           KillMoment{true, SaveCall::writeToOutput, 1, false, false},
                                           KillMoment{true, SaveCall::writeToOutput, 3, true, false},
                                           KillMoment{true, SaveCall::naming, 1, false, false},
                                           KillMoment{true, SaveCall::naming, 1, true, false},
                                           KillMoment{true, SaveCall::naming, 2, false, false},
                                           KillMoment{true, SaveCall::naming, 2, true, true}),
                         [](const ::testing::TestParamInfo<KillMoment>& info) {
                             const KillMoment& moment = info.param;
                             return std::string(moment.overAnOldOutput ? "OverAnOldOutput" : "NewOutput")
                                 + (moment.afterTheCall ? "After" : "At")
                                 + (moment.call == SaveCall::naming ? "NamingCall" : "Write") + std::to_string(moment.occurrence);
                         });

// ---- A tree run ended by a signal ---------------------------------------------------------------

// Folders of small records whose outputs exist: every save of the run goes over an old output,
// through a hidden name renamed over it, on sixteen threads at once.
constexpr int signalTreeFolders = 8;
constexpr int signalTreeRecordsPerFolder = 120;

std::string signalTreeFolder(int folder)
{
    return "games/" + std::to_string(1000 + folder).substr(1);
}

std::string signalTreeRecord(int record)
{
    return std::string(smallRecord) + "[Header]\r\nTitle=" + std::to_string(record) + "\r\n";
}

std::string oldOutputOf(int record)
{
    return "(;GM[1]FF[1]SZ[19]\r\nGN[from an earlier run " + std::to_string(record) + "]\r\n;B[aa])";
}

void layOutSignalTree()
{
    for (int folder = 0; folder < signalTreeFolders; ++folder) {
        fs::create_directories(signalTreeFolder(folder) + "/SGF");
        for (int record = 0; record < signalTreeRecordsPerFolder; ++record) {
            const std::string name = "r" + std::to_string(1000 + record).substr(1);
            writeFile(signalTreeFolder(folder) + "/" + name + ".ugf", signalTreeRecord(record));
            writeFile(signalTreeFolder(folder) + "/SGF/" + name + ".sgf", oldOutputOf(record));
        }
    }
}

struct TreeSignal {
    int signal;
    int renamesBefore;  // the signal comes at the entry of the rename after so many have begun
};

void PrintTo(const TreeSignal& ending, std::ostream* stream)
{
    *stream << sigabbrev_np(ending.signal) << " after " << ending.renamesBefore << " renames";
}

bool isRename(std::uint64_t number)
{
    return number == SYS_renameat || number == SYS_renameat2;
}

// Follows every thread of the program from its exec, one system call at a time, until so many
// renames have begun. At the entry of the next one, its thread holding a hidden name not yet
// renamed, the signal is sent to the process; that thread is held there until the program's
// watcher has taken the signal, so that the run cannot end first, and then every thread goes on
// untraced. False when the program ended before. Its end is left for waitForProgram to take.
bool signalAtRename(pid_t child, const TreeSignal& ending)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return false;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL);
    // A stopped thread goes on with the signal that stopped it, unless that signal is ptrace's own:
    // a system call, a new thread, a new thread's first stop.
    const auto signalToPass = [](int stopStatus) {
        const int stop = WSTOPSIG(stopStatus);
        return stop == (SIGTRAP | 0x80) || stop == SIGTRAP || stop == SIGSTOP ? 0 : stop;
    };
    int renames = 0;
    std::optional<pid_t> held;  // the thread stopped at its rename, once the signal is sent
    bool released = false;
    std::map<pid_t, std::uint64_t> callOf;  // each thread's system call under way
    ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
    for (;;) {
        // The program's end is only looked at here, not taken.
        siginfo_t next{};
        if (::waitid(P_ALL, 0, &next, WEXITED | WSTOPPED | __WALL | WNOWAIT) != 0) {
            return false;
        }
        if (next.si_pid == child && next.si_code != CLD_TRAPPED && next.si_code != CLD_STOPPED) {
            return held.has_value();
        }
        const pid_t thread = ::waitpid(next.si_pid, &status, __WALL);
        if (thread < 0 || !WIFSTOPPED(status)) {
            continue;  // a thread that ended
        }
        if (released) {
            ::ptrace(PTRACE_DETACH, thread, nullptr, signalToPass(status));
            continue;
        }
        __ptrace_syscall_info call{};
        if (WSTOPSIG(status) == (SIGTRAP | 0x80) && ::ptrace(PTRACE_GET_SYSCALL_INFO, thread, sizeof call, &call) > 0) {
            if (call.op == PTRACE_SYSCALL_INFO_ENTRY) {
                callOf[thread] = call.entry.nr;
                // Renames of other threads may still be under way; each ends before the watcher
                // removes anything, since it waits for every save that is renaming.
                if (!held && isRename(call.entry.nr) && renames++ == ending.renamesBefore) {
                    ::kill(child, ending.signal);
                    held = thread;
                    continue;
                }
            } else if (call.op == PTRACE_SYSCALL_INFO_EXIT && held && callOf[thread] == SYS_rt_sigtimedwait
                       && call.exit.rval == ending.signal) {
                // The watcher has the signal: from here on the program goes its own way.
                released = true;
                ::ptrace(PTRACE_DETACH, *held, nullptr, 0);
                ::ptrace(PTRACE_DETACH, thread, nullptr, 0);
                continue;
            }
        }
        ::ptrace(PTRACE_SYSCALL, thread, nullptr, signalToPass(status));
    }
}

class TreeRunEndedBySignal : public ::testing::TestWithParam<TreeSignal> {};

// SIGINT, SIGTERM or SIGHUP in a -r -j 16 run, at a rename of a save while other saves are under
// way: the run ends by the signal, every output is the old one or the new one whole, and no hidden
// file of a save is left, whichever thread the signal came to.
TEST_P(TreeRunEndedBySignal, LeavesNoHiddenFileAndOnlyWholeOutputs)
{
    const TreeSignal ending = GetParam();
    testing::TemporaryFolder folder;
    layOutSignalTree();
    const auto before = snapshotOf(folder.path());

    StartedProgram started = startProgram({.arguments = {"-r", "-j", "16"}, .traced = true});
    const bool signalled = signalAtRename(started.child, ending);
    const ChildRun run = waitForProgram(started);
    ASSERT_TRUE(signalled) << "the program ended before the moment: " << run.out << run.err;
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 128 + ending.signal) << run.out << run.err;

    const auto after = snapshotOf(folder.path());
    for (const auto& [path, state] : after) {
        EXPECT_TRUE(before.contains(path)) << path << " was left behind";
    }
    int replaced = 0;
    for (const auto& [path, state] : before) {
        const auto found = after.find(path);
        if (found == after.end()) {
            ADD_FAILURE() << path << " is gone";
        } else if (path.ends_with(".sgf") && !(found->second == state)) {
            const int record = std::stoi(path.substr(path.size() - 7, 3));
            EXPECT_EQ(found->second.content, convertRecord(signalTreeRecord(record))) << path << " is not whole";
            ++replaced;
        } else {
            EXPECT_TRUE(found->second == state) << path << " was changed";
        }
    }
    EXPECT_GE(replaced, ending.renamesBefore);
}

INSTANTIATE_TEST_SUITE_P(Signals, TreeRunEndedBySignal,
                         ::testing::Values(TreeSignal{SIGTERM, 1}, TreeSignal{SIGINT, 1}, TreeSignal{SIGHUP, 1},
                                           TreeSignal{SIGTERM, 120}, TreeSignal{SIGINT, 480}, TreeSignal{SIGHUP, 700},
                                           TreeSignal{SIGTERM, 900}, TreeSignal{SIGINT, 959}),
                         [](const ::testing::TestParamInfo<TreeSignal>& info) {
                             return std::string(sigabbrev_np(info.param.signal)) + "After" + std::to_string(info.param.renamesBefore)
                                 + "Renames";
                         });

// ---- A tree deeper than a path can name ---------------------------------------------------------

// 45 folders of 100 bytes inside one another: the deepest path, 4,545 bytes, is longer than any
// the system takes whole.
constexpr int deepLevels = 45;
const std::string deepLevelName = std::string(99, 'd') + "x";

// The folder the relative path names, opened one name at a time.
Descriptor openDeep(std::string_view path)
{
    Descriptor folder(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    while (!path.empty()) {
        const std::size_t end = std::min(path.find('/'), path.size());
        const std::string name(path.substr(0, end));
        path.remove_prefix(std::min(end + 1, path.size()));
        folder = Descriptor(::openat(folder.get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() < 0) {
            throw std::runtime_error("cannot open " + name);
        }
    }
    return folder;
}

void writeInside(const Descriptor& folder, const std::string& name, std::string_view bytes)
{
    const Descriptor file(::openat(folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.get() < 0 || ::write(file.get(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        throw std::runtime_error("cannot write " + name);
    }
}

std::optional<std::string> readInside(const Descriptor& folder, const std::string& name)
{
    const Descriptor file(::openat(folder.get(), name.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return std::nullopt;
    }
    std::string bytes;
    std::array<char, 4096> chunk{};
    ssize_t got = 0;
    while ((got = ::read(file.get(), chunk.data(), chunk.size())) > 0) {
        bytes.append(chunk.data(), static_cast<std::size_t>(got));
    }
    return bytes;
}

// The records of the deep tree, by their level (1 is the top folder's own).
const std::vector<std::pair<int, std::string>> deepRecords{
    {1, "top"}, {2, "second"}, {23, "middle"}, {45, "bottom"}, {45, "random"}};

std::string deepRecordBytes(const std::string& name)
{
    return name == "random" ? randomRecord(1) : name == "middle" ? recordOfMoves(400) : std::string(smallRecord);
}

std::string deepFolderPath(int level)
{
    std::string path = "deep";
    for (int n = 1; n < level; ++n) {
        path += "/" + deepLevelName;
    }
    return path;
}

// A -r run over the deep tree converts every record, byte for byte as a run over the same
// records in a shallow folder does, and names a failed record by its whole path.
TEST(DeepTree, ConvertsEveryRecordAsAShallowRunDoes)
{
    testing::TemporaryFolder folder;
    fs::create_directory("deep");
    fs::create_directory("shallow");
    for (int level = 1; level < deepLevels; ++level) {
        const Descriptor parent = openDeep(deepFolderPath(level));
        ASSERT_EQ(::mkdirat(parent.get(), deepLevelName.c_str(), 0755), 0);
    }
    for (const auto& [level, name] : deepRecords) {
        writeInside(openDeep(deepFolderPath(level)), name + ".ugf", deepRecordBytes(name));
        writeFile("shallow/" + name + ".ugf", deepRecordBytes(name));
    }
    const Descriptor bottom = openDeep(deepFolderPath(deepLevels));
    ASSERT_EQ(::symlinkat("moved-away.ugf", bottom.get(), "gone.ugf"), 0);
    ASSERT_GT(deepFolderPath(deepLevels).size(), std::size_t{PATH_MAX});

    for (const std::vector<std::string>& options : {std::vector<std::string>{"-r"}, std::vector<std::string>{"-r", "--utf8"}}) {
        std::vector<std::string> shallowCall = options;
        shallowCall.emplace_back("shallow");
        std::vector<std::string> deepCall = options;
        deepCall.emplace_back("deep");
        const ChildRun shallow = runProgram({.arguments = shallowCall});
        ASSERT_EQ(shallow.exitCode, 0) << shallow.err;
        const ChildRun run = runProgram({.arguments = deepCall});
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "UGF Count = 6\nUGF ==> SGF: 5 converted, 1 failed, 0 passed over\n");
        EXPECT_EQ(run.err, deepFolderPath(deepLevels) + "/gone.ugf: ﾌｧｲﾙ gone.ugf は開けません.\n  No such file or directory\n");
        for (const auto& [level, name] : deepRecords) {
            const std::optional<std::string> output = readInside(openDeep(deepFolderPath(level) + "/SGF"), name + ".sgf");
            ASSERT_TRUE(output) << name << " at level " << level << " was not converted";
            EXPECT_TRUE(*output == readFile("shallow/SGF/" + name + ".sgf")) << name << " at level " << level;
        }
    }

    // The deepest folder named whole on the command line.
    const ChildRun bottomRun = runProgram({.arguments = {"-r", deepFolderPath(deepLevels)}});
    EXPECT_EQ(bottomRun.exitCode, 1);
    EXPECT_EQ(bottomRun.out, "UGF Count = 3\nUGF ==> SGF: 2 converted, 1 failed, 0 passed over\n");
    EXPECT_EQ(bottomRun.err, deepFolderPath(deepLevels) + "/gone.ugf: ﾌｧｲﾙ gone.ugf は開けません.\n  No such file or directory\n");
}

}  // namespace
}  // namespace ugf2sgf
