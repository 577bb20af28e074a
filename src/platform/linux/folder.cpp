#include "platform/folder.h"

#include "platform/linux/folder_native.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <utility>

namespace ugf2sgf::platform {
namespace {

constexpr int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Opens path relative to the folder `from` (or the working folder), its links followed. A path too
// long for one call is opened a piece at a time, each piece of whole names within PATH_MAX,
// each relative to the folder the one before it opened: what the kernel itself would resolve.
int openFollowing(int from, std::string_view path)
{
    if (path.size() < PATH_MAX) {
        return ::openat(from, std::string(path).c_str(), folderFlags);
    }
    std::optional<FileDescriptor> current;
    std::string piece = path.starts_with('/') ? "/" : "";
    const auto openPiece = [&] {
        const int opened = ::openat(current ? current->get() : from, piece.c_str(), folderFlags);
        const int error = errno;
        piece.clear();
        current.emplace(opened);  // closes the folder before, which may set errno
        errno = error;
        return opened >= 0;
    };
    while (!path.empty()) {
        const std::size_t end = std::min(path.find('/'), path.size());
        const std::string_view name = path.substr(0, end);
        path.remove_prefix(std::min(end + 1, path.size()));
        if (name.empty()) {
            continue;
        }
        if (!piece.empty() && piece.size() + name.size() + 1 >= PATH_MAX && !openPiece()) {
            return -1;
        }
        if (!piece.empty() && !piece.ends_with('/')) {
            piece += '/';
        }
        piece += name;
    }
    if (!piece.empty() && !openPiece()) {
        return -1;
    }
    return current ? current->release() : ::openat(from, ".", folderFlags);
}

}  // namespace

Folder::Folder(const std::string& path)
{
    const int fd = openFollowing(AT_FDCWD, path.empty() ? std::string_view(".") : std::string_view(path));
    if (fd >= 0) {
        native_ = std::make_unique<Native>(fd);
    } else {
        error_ = std::error_code(errno, std::system_category());
    }
}

Folder::Folder(const Folder& parent, std::string_view name)
{
    if (!parent.opened()) {
        error_ = parent.error() ? parent.error() : std::make_error_code(std::errc::bad_file_descriptor);
        return;
    }
    // With O_NOFOLLOW and O_DIRECTORY a link in the name's place fails (ENOTDIR), never opened;
    // its reason is then ELOOP, as open() gives for a link it may not follow.
    const std::string bareName(name);
    const int fd = ::openat(descriptorOf(parent), bareName.c_str(), folderFlags | O_NOFOLLOW);
    if (fd >= 0) {
        native_ = std::make_unique<Native>(fd);
        return;
    }
    int reason = errno;
    struct stat found {};
    if (reason == ENOTDIR && ::fstatat(descriptorOf(parent), bareName.c_str(), &found, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISLNK(found.st_mode)) {
        reason = ELOOP;
    }
    error_ = std::error_code(reason, std::system_category());
}

Folder::Folder(Folder&&) noexcept = default;
Folder& Folder::operator=(Folder&&) noexcept = default;
Folder::~Folder() = default;

std::error_code Folder::createFolder(std::string_view name) const
{
    if (!opened()) {
        return error_;
    }
    if (::mkdirat(descriptorOf(*this), std::string(name).c_str(), 0777) != 0 && errno != EEXIST) {
        return {errno, std::system_category()};
    }
    return {};
}

}  // namespace ugf2sgf::platform
