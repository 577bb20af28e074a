#include "platform/file_io.h"

#include "platform/posix/file_descriptor.h"
#include "platform/posix/termination_signals_held.h"
#include "platform/file_io_test_switch.h"
#include "platform/folder.h"
#include "platform/posix/folder_native.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <random>
#include <utility>

namespace ugf2sgf::platform {
namespace {

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Set by the platform's own tests only.
std::atomic<bool> actingAsWithoutUnnamedFiles{false};

// Unnamed files are linked in through /proc/self/fd; without /proc the hidden named file is used.
bool unnamedFilesCanBeLinked()
{
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    return procMounted && !actingAsWithoutUnnamedFiles.load(std::memory_order_relaxed);
}

// The errors by which open() says that the file system (or the kernel) has no O_TMPFILE.
bool meansNoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

std::uint64_t randomSeed()
{
    std::uint64_t seed = 0;
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != sizeof seed) {
        seed = static_cast<std::uint64_t>(::gettid()) ^ static_cast<std::uint64_t>(::time(nullptr)) << 20;
    }
    return seed;
}

// ".NAME.XXXXXX" beside NAME, X being letters and digits drawn at random.
std::string hiddenNameBeside(const std::string& name)
{
    static constexpr std::string_view characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random(randomSeed());
    // Appended piece by piece: GCC 12 at -O3 takes "." + name + suffix for an overlapping copy
    // (a false -Wrestrict).
    std::string hiddenName = ".";
    hiddenName += name;
    hiddenName += '.';
    std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
    for (int n = 0; n < 6; ++n) {
        hiddenName += characters[pick(random)];
    }
    return hiddenName;
}

constexpr int hiddenNameAttempts = 100;

// The path of the name inside the folder, for the signal handler's table alone.
std::string pathOf(const Folder& folder, const std::string& name)
{
    std::string path = folder.native()->path();
    if (!path.ends_with('/')) {
        path += '/';
    }
    return path + name;
}

// Gives an unnamed file the name inside the folder; false with errno set, EEXIST when the name is
// taken.
bool linkUnnamedFile(int fd, int folder, const std::string& name)
{
    std::array<char, 32> descriptorPath{};
    std::snprintf(descriptorPath.data(), descriptorPath.size(), "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, descriptorPath.data(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The bits an output never has: the execute bits, setuid, setgid, sticky, and write for others.
constexpr mode_t bitsNeverGiven = 07111 | S_IWOTH;

}  // namespace

std::optional<NewFile> NewFile::create(const Folder& folder, const std::string& name, std::error_code& error)
{
    const auto refused = [&error](int reason) {
        error = std::error_code(reason, std::system_category());
        return std::nullopt;
    };
    error.clear();
    if (!folder.opened()) {
        error = folder.error();
        return std::nullopt;
    }
    const int at = descriptorOf(folder);
    // The name itself, not what a link there leads to, decides: only a regular file lends its
    // permissions and owner, and a link is replaced, never followed.
    struct stat existing {};
    const bool found = ::fstatat(at, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    const bool oldRegularFile = found && S_ISREG(existing.st_mode);
    if (found && S_ISDIR(existing.st_mode)) {
        return refused(EISDIR);
    }
    if (oldRegularFile && (existing.st_mode & 0222) == 0) {
        return refused(EACCES);
    }
    // Made with 0666, a file gets 0666 less the umask from open() itself; an old file's mode is
    // set over the umask. Its owner is given first, since a change of owner may clear mode bits.
    // Only root may give a file away: another user's EPERM leaves the file its own.
    const mode_t mode = oldRegularFile ? (existing.st_mode & 0777 & ~bitsNeverGiven) : 0666;
    const auto takeOldOwnerAndMode = [&](const FileDescriptor& file) {
        if (!oldRegularFile) {
            return true;
        }
        if (::fchown(file.get(), existing.st_uid, existing.st_gid) != 0 && errno != EPERM) {
            return false;
        }
        return ::fchmod(file.get(), mode) == 0;
    };

    if (unnamedFilesCanBeLinked()) {
        FileDescriptor file(::openat(at, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (file.valid()) {
            if (!takeOldOwnerAndMode(file)) {
                return refused(errno);
            }
            return NewFile(file.release(), folder, name, found, TemporaryName());
        }
        if (!meansNoUnnamedFiles(errno)) {
            return refused(errno);
        }
    }

    const TerminationSignalsHeld held;
    for (int attempt = 0; attempt < hiddenNameAttempts; ++attempt) {
        std::string hiddenName = hiddenNameBeside(name);
        FileDescriptor file(
            ::openat(at, hiddenName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode));
        if (file.valid()) {
            const std::string path = pathOf(folder, hiddenName);
            TemporaryName named(at, std::move(hiddenName), path);
            if (!takeOldOwnerAndMode(file)) {
                return refused(errno);
            }
            return NewFile(file.release(), folder, name, found, std::move(named));
        }
        if (errno != EEXIST) {
            return refused(errno);
        }
    }
    return refused(EEXIST);
}

NewFile::NewFile(int fd, const Folder& folder, std::string name, bool replacesOldFile, TemporaryName named)
    : fd_(fd), folder_(&folder), name_(std::move(name)), replacesOldFile_(replacesOldFile), named_(std::move(named))
{
}

NewFile::NewFile(NewFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      folder_(other.folder_),
      name_(std::move(other.name_)),
      replacesOldFile_(other.replacesOldFile_),
      named_(std::move(other.named_)),
      failed_(other.failed_)
{
}

NewFile::~NewFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool NewFile::write(std::string_view bytes)
{
    if (!failed_ && !writeAll(fd_, bytes)) {
        failed_ = true;
        error_ = std::error_code(errno, std::system_category());
    }
    return !failed_;
}

WriteOutcome NewFile::commit()
{
    // Each failure keeps the system's reason, taken before anything else can change errno.
    const auto failedWith = [this](WriteOutcome outcome) {
        error_ = std::error_code(errno, std::system_category());
        return outcome;
    };
    FileDescriptor file(std::exchange(fd_, -1));
    if (failed_) {
        return WriteOutcome::shortWrite;  // error_ holds the write's reason
    }
    if (!named_.empty()) {
        if (!file.close()) {
            return failedWith(WriteOutcome::shortWrite);
        }
        return named_.renameTo(name_) ? WriteOutcome::written : failedWith(WriteOutcome::cannotCreate);
    }

    // Nothing to replace: the whole file appears under its name in one step.
    const int at = descriptorOf(*folder_);
    if (!replacesOldFile_) {
        if (linkUnnamedFile(file.get(), at, name_)) {
            if (!file.close()) {
                const WriteOutcome outcome = failedWith(WriteOutcome::shortWrite);
                ::unlinkat(at, name_.c_str(), 0);
                return outcome;
            }
            return WriteOutcome::written;
        }
        if (errno != EEXIST) {
            return failedWith(WriteOutcome::cannotCreate);
        }
    }

    // A rename is the only way over an old file, so the file is linked in under a hidden name
    // first. Only SIGKILL between the link and the rename can leave that name behind.
    const TerminationSignalsHeld held;
    for (int attempt = 0; attempt < hiddenNameAttempts; ++attempt) {
        std::string hiddenName = hiddenNameBeside(name_);
        if (linkUnnamedFile(file.get(), at, hiddenName)) {
            const std::string path = pathOf(*folder_, hiddenName);
            TemporaryName hidden(at, std::move(hiddenName), path);
            if (!file.close()) {
                return failedWith(WriteOutcome::shortWrite);
            }
            return hidden.renameTo(name_) ? WriteOutcome::written : failedWith(WriteOutcome::cannotCreate);
        }
        if (errno != EEXIST) {
            return failedWith(WriteOutcome::cannotCreate);
        }
    }
    errno = EEXIST;
    return failedWith(WriteOutcome::cannotCreate);
}

void actAsWithoutUnnamedFiles(bool on)
{
    actingAsWithoutUnnamedFiles.store(on, std::memory_order_relaxed);
}

bool folderExists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void createFolder(const std::string& path)
{
    ::mkdir(path.c_str(), 0777);
}

}  // namespace ugf2sgf::platform
