#include "platform/file_io.h"

#include "platform/folder.h"
#include "platform/linux/file_descriptor.h"
#include "platform/linux/folder_native.h"
#include "platform/linux/temporary_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

// Unnamed files are linked in through /proc/self/fd; without /proc the hidden named file is used.
bool unnamedFilesCanBeLinked()
{
    static const bool procMounted = ::access("/proc/self/fd", X_OK) == 0;
    return procMounted;
}

// The errors by which open() says that the file system (or the kernel) has no O_TMPFILE.
bool meansNoUnnamedFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// The bits an output never has: the execute bits, setuid, setgid, sticky, and write for others.
constexpr mode_t bitsNeverGiven = 07111 | S_IWOTH;

}  // namespace

class NewFile::Native {
public:
    Native(FileDescriptor fd, int folder, std::string name, bool replacesOldFile, std::unique_ptr<TemporaryName> named)
        : fd(std::move(fd)), folder(folder), name(std::move(name)), replacesOldFile(replacesOldFile), named(std::move(named))
    {
    }

    FileDescriptor fd;
    int folder;  // the system's handle of the folder, not owned
    std::string name;
    bool replacesOldFile;
    std::unique_ptr<TemporaryName> named;  // the hidden file where there are no unnamed files
    bool failed = false;
};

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
            return NewFile(std::make_unique<Native>(std::move(file), at, name, found, nullptr));
        }
        if (!meansNoUnnamedFiles(errno)) {
            return refused(errno);
        }
    }

    FileDescriptor file(-1);
    std::unique_ptr<TemporaryName> named = TemporaryName::create(at, name, mode, file);
    if (!named || !takeOldOwnerAndMode(file)) {
        return refused(errno);
    }
    return NewFile(std::make_unique<Native>(std::move(file), at, name, found, std::move(named)));
}

NewFile::NewFile(std::unique_ptr<Native> native) : native_(std::move(native)) {}

NewFile::NewFile(NewFile&& other) noexcept = default;

NewFile::~NewFile() = default;

bool NewFile::write(std::string_view bytes)
{
    if (!native_->failed && !writeAll(native_->fd.get(), bytes)) {
        native_->failed = true;
        error_ = std::error_code(errno, std::system_category());
    }
    return !native_->failed;
}

WriteOutcome NewFile::commit()
{
    // Each failure keeps the system's reason, taken before anything else can change errno.
    const auto failedWith = [this](WriteOutcome outcome) {
        error_ = std::error_code(errno, std::system_category());
        return outcome;
    };
    Native& native = *native_;
    FileDescriptor file(std::move(native.fd));
    if (native.failed) {
        return WriteOutcome::shortWrite;  // error_ holds the write's reason
    }
    if (native.named) {
        if (!file.close()) {
            return failedWith(WriteOutcome::shortWrite);
        }
        return native.named->renameTo(native.name) ? WriteOutcome::written : failedWith(WriteOutcome::cannotCreate);
    }

    // Nothing to replace: the whole file appears under its name in one step.
    if (!native.replacesOldFile) {
        if (linkUnnamedFile(file.get(), native.folder, native.name)) {
            if (!file.close()) {
                const WriteOutcome outcome = failedWith(WriteOutcome::shortWrite);
                ::unlinkat(native.folder, native.name.c_str(), 0);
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
    const std::unique_ptr<TemporaryName> hidden = TemporaryName::link(file.get(), native.folder, native.name);
    if (!hidden) {
        return failedWith(WriteOutcome::cannotCreate);
    }
    if (!file.close()) {
        return failedWith(WriteOutcome::shortWrite);
    }
    return hidden->renameTo(native.name) ? WriteOutcome::written : failedWith(WriteOutcome::cannotCreate);
}

}  // namespace ugf2sgf::platform
