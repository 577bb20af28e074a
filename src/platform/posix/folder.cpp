#include "platform/folder.h"

#include "platform/posix/folder_native.h"

#include <fcntl.h>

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
    }
}

Folder::Folder(const Folder& parent, std::string_view name)
{
    if (!parent.opened()) {
        return;
    }
    // With O_NOFOLLOW and O_DIRECTORY a link in the name's place fails (ENOTDIR), never opened.
    const std::string bareName(name);
    const int fd = ::openat(descriptorOf(parent), bareName.c_str(), folderFlags | O_NOFOLLOW);
    if (fd >= 0) {
        std::string path = parent.native_->path();
        if (!path.ends_with('/')) {
            path += '/';
        }
        native_ = std::make_unique<Native>(fd, path + bareName);
    }
}

Folder::Folder(Folder&&) noexcept = default;
Folder& Folder::operator=(Folder&&) noexcept = default;
Folder::~Folder() = default;

}  // namespace ugf2sgf::platform
