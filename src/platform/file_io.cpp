/*
 * Replaces a file by writing the whole new content under a temporary name in the target's folder
 * and renaming it over the target only once every byte is written and the close has succeeded, so
 * the target holds either its old or its new content. NewFile::create makes the temporary file
 * with mkstemp and gives it the old file's permission bits or the umask's default. write appends
 * and remembers the first failure, and commit closes and renames. The destructor removes the
 * temporary name unless commit has cleared it. replaceFile runs these three in order for one
 * string.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

namespace ugf2sgf::platform {
namespace {

// Owns one open file descriptor.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    // Closes now, so that a failure the file system reports only at close is seen.
    bool close()
    {
        return ::close(std::exchange(fd_, -1)) == 0;
    }

private:
    int fd_;
};

// Removes the temporary file unless the save went through.
class TemporaryFile {
public:
    // Used by create to unlink the temporary file on each early return between mkstemp and the
    // handover to NewFile.
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile()
    {
        if (!kept_) {
            ::unlink(path_.c_str());
        }
    }
    const std::string& path() const { return path_; }
    void keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A write interrupted by a signal is retried; a write of zero bytes counts as a failure,
        // so the loop cannot spin.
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

mode_t modeForNewFile()
{
    // The umask can only be read by setting it, so it is set to 0 and put back at once; with a
    // mask of 022, 0666 & ~022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::optional<NewFile> NewFile::create(const std::string& path)
{
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    // A folder, or a file with no write bit for anyone, is not replaced.
    if (exists && (S_ISDIR(existing.st_mode) || (existing.st_mode & 0222) == 0)) {
        return std::nullopt;
    }

    const std::filesystem::path target(path);
    // Appended piece by piece: GCC 12 at -O3 takes "." + name + suffix for an overlapping copy
    // (a false -Wrestrict).
    std::string hiddenName = ".";
    hiddenName += target.filename().string();
    hiddenName += ".XXXXXX";
    // The temporary file lies in the target's own folder, so the final rename stays on one file
    // system; mkstemp replaces the six X's of pattern in place.
    std::string pattern = (target.parent_path() / hiddenName).string();
    FileDescriptor file(::mkstemp(pattern.data()));
    if (!file.valid()) {
        return std::nullopt;
    }
    TemporaryFile temporary(pattern);
    const mode_t mode = exists ? (existing.st_mode & 07777) : modeForNewFile();
    // mkstemp makes the file 0600, so the mode is set here: the old file's permission bits, or the
    // umask's default for a new one.
    if (::fchmod(file.get(), mode) != 0) {
        return std::nullopt;
    }
    // From here the NewFile owns both the descriptor and the temporary name.
    temporary.keep();
    return NewFile(file.release(), std::move(pattern), path);
}

NewFile::NewFile(int fd, std::string temporaryPath, std::string path)
    : fd_(fd), temporaryPath_(std::move(temporaryPath)), path_(std::move(path))
{
}

NewFile::NewFile(NewFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temporaryPath_(std::move(other.temporaryPath_)),
      path_(std::move(other.path_)),
      failed_(other.failed_)
{
    // Clearing the moved-from path keeps its destructor from unlinking the file that the new
    // object now owns.
    other.temporaryPath_.clear();
}

NewFile::~NewFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
    }
}

bool NewFile::write(std::string_view bytes)
{
    if (!failed_ && !writeAll(fd_, bytes)) {
        failed_ = true;
    }
    return !failed_;
}

WriteOutcome NewFile::commit()
{
    FileDescriptor file(std::exchange(fd_, -1));
    // An earlier failed write and a failed close both count as a short write; the temporary file
    // stays for the destructor to remove.
    if (failed_ || !file.close()) {
        return WriteOutcome::shortWrite;
    }
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        return WriteOutcome::cannotCreate;
    }
    // Cleared only after the rename, so the destructor leaves the new file in place.
    temporaryPath_.clear();
    return WriteOutcome::written;
}

WriteOutcome replaceFile(const std::string& path, std::string_view bytes)
{
    auto file = NewFile::create(path);
    if (!file) {
        return WriteOutcome::cannotCreate;
    }
    if (!file->write(bytes)) {
        return WriteOutcome::shortWrite;
    }
    return file->commit();
}

bool folderExists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// mkdir's result is dropped: a folder that already exists and one that could not be made look the
// same here.
void createFolder(const std::string& path)
{
    ::mkdir(path.c_str(), 0777);
}

}  // namespace ugf2sgf::platform
