// The whole program under faults: ugf2sgf-cli runs as a child process in a fresh folder laid out
// for one fault, and each case checks the exact message, the exit code, and that nothing was
// lost: every file that was there before is there unchanged, and nothing else appeared (no
// temporary file of a save) but the outputs the case expects.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/line_breaks.h"
#include "batch/record_conversion.h"
#include "conversion/convert_record.h"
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

struct ChildLimits {
    std::optional<rlim_t> fileSize;
    std::optional<rlim_t> addressSpace;
};

// Between fork and exec only async-signal-safe calls: the limits, the signal disposition (an
// ignored signal stays ignored across exec) and the standard streams.
[[noreturn]] void becomeTheProgram(const Pipe& out, const Pipe& err, int input, const ChildLimits& limits)
{
    if (limits.addressSpace) {
        const rlimit limit{*limits.addressSpace, *limits.addressSpace};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            ::_exit(126);
        }
    }
    if (const std::optional<rlim_t> fileSizeLimit = limits.fileSize) {
        const rlimit limit{*fileSizeLimit, *fileSizeLimit};
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::sigaction(SIGXFSZ, &ignore, nullptr) != 0) {
            ::_exit(126);
        }
    }
    if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(out.write.get(), STDOUT_FILENO) < 0
        || ::dup2(err.write.get(), STDERR_FILENO) < 0) {
        ::_exit(126);
    }
    const std::string program(cliPath);
    std::array<char*, 2> arguments{const_cast<char*>(program.c_str()), nullptr};
    ::execv(program.c_str(), arguments.data());
    ::_exit(127);
}

// Runs ugf2sgf-cli without arguments in the working directory, as a user starting it there.
ChildRun runProgram(const ChildLimits& limits)
{
    Pipe out = makePipe();
    Pipe err = makePipe();
    const Descriptor input(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (child == 0) {
        becomeTheProgram(out, err, input.get(), limits);
    }
    out.write.reset();
    err.write.reset();

    ChildRun run;
    std::array<pollfd, 2> streams{{{out.read.get(), POLLIN, 0}, {err.read.get(), POLLIN, 0}}};
    const std::array<std::string*, 2> sinks{&run.out, &run.err};
    const auto deadline = std::chrono::steady_clock::now() + runTimeLimit;
    int streamsOpen = 2;
    while (streamsOpen > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            ::kill(child, SIGKILL);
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
    while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peakResidentBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;  // Linux counts KiB
    return run;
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
std::map<std::string, EntryState> snapshotOf(const fs::path& folder)
{
    std::map<std::string, EntryState> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::file_status status = entry.symlink_status();
        EntryState state{status.type(), status.permissions()};
        if (status.type() == fs::file_type::regular) {
            state.size = entry.file_size();
            if (state.size <= contentLimit) {
                state.content = readFile(entry.path());
            }
        } else if (status.type() == fs::file_type::symlink) {
            state.linkTarget = fs::read_symlink(entry.path()).string();
        }
        entries.emplace(fs::relative(entry.path(), folder).string(), std::move(state));
    }
    return entries;
}

void expectNothingLost(const std::map<std::string, EntryState>& before, const std::map<std::string, EntryState>& after,
                       const std::vector<std::string>& newOutputs)
{
    for (const auto& [path, state] : before) {
        const auto found = after.find(path);
        if (found == after.end()) {
            ADD_FAILURE() << path << " is gone";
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

// ---- The matrix --------------------------------------------------------------------------------

struct FaultCase {
    std::string name;
    std::function<void()> arrange;
    std::optional<rlim_t> fileSizeLimit;
    std::optional<rlim_t> addressSpaceLimit;  // not under the sanitizers, which reserve far more
    int exitCode = 0;
    std::string out;
    std::string err;
    std::vector<std::string> newOutputs;
    std::optional<std::int64_t> peakResidentLimit;
    std::function<void()> verify;
};

void PrintTo(const FaultCase& fault, std::ostream* stream)
{
    *stream << fault.name;
}

const std::string oneRecordCounted = "UGF Count = 1\n";
const std::string cannotCreateGameSgf = "ﾌｧｲﾙ ./SGF/game.sgf を作成できません.\n";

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
        .err = "ｽﾄﾘｰﾑへの書き込みｴﾗｰ.\n",
    });
    cases.push_back({
        .name = "InputThatVanished",
        .arrange = [] {
            fs::create_symlink("gone.ugf", "game.ugf");
            outputFolderWithOldOutput("game.sgf");
        },
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = "ﾌｧｲﾙ game.ugf は開けません.\n",
    });
    cases.push_back({
        .name = "PlainFileNamedSgf",
        .arrange = [] {
            writeFile("game.ugf", smallRecord);
            writeFile("SGF", "a file, not a folder\n");
        },
        .exitCode = 1,
        .out = oneRecordCounted,
        .err = cannotCreateGameSgf,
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
        .err = cannotCreateGameSgf,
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
        .err = "文字列の大きさが ﾒﾓ の制限を越えました.\n",
        // Refused unread: the program stays far below the record's size, under the sanitizers too.
        .peakResidentLimit = std::int64_t{64} * 1024 * 1024,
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
        .err = "",
        .verify = [] {
            for (int n = 0; n < randomRecordCount; ++n) {
                const std::string output = readFile("SGF/" + randomRecordName(n) + ".sgf");
                EXPECT_TRUE(output.starts_with(sgfOpening)) << randomRecordName(n);
                EXPECT_TRUE(output.ends_with(')')) << randomRecordName(n);
                const std::string fileBytes = randomRecord(n);
                std::string normalised;
                const auto recordText = recordTextOf(fileBytes, normalised, recordTextCapacity);
                ASSERT_TRUE(recordText) << randomRecordName(n);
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
    testing::TemporaryFolder folder;
    fault.arrange();
    const auto before = snapshotOf(folder.path());

#if defined(__SANITIZE_ADDRESS__)
    if (fault.addressSpaceLimit) {
        GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
    }
#endif
    const ChildRun run = runProgram({fault.fileSizeLimit, fault.addressSpaceLimit});

    ASSERT_FALSE(run.timedOut) << "ugf2sgf-cli did not end within " << runTimeLimit.count() << " s";
    EXPECT_EQ(run.exitCode, fault.exitCode);
    EXPECT_EQ(run.out, fault.out);
    EXPECT_EQ(run.err, fault.err);
    expectNothingLost(before, snapshotOf(folder.path()), fault.newOutputs);
    if (fault.peakResidentLimit) {
        EXPECT_LT(run.peakResidentBytes, *fault.peakResidentLimit);
    }
    if (fault.verify) {
        fault.verify();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrix, ::testing::ValuesIn(faultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ugf2sgf
