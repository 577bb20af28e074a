#include "platform/folder.h"

#include "platform/posix/folder_native.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace ugf2sgf::platform {
namespace {

constexpr int folderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

}  // namespace

Folder::Folder(const std::string& path)
{
    const std::string named = path.empty() ? std::string(".") : path;
    const int fd = ::open(named.c_str(), folderFlags);
    if (fd >= 0) {
        native_ = std::make_unique<Native>(fd, named);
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
        std::string path = parent.native_->path();
        if (!path.ends_with('/')) {
            path += '/';
        }
        native_ = std::make_unique<Native>(fd, path + bareName);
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

}  // namespace ugf2sgf::platform
