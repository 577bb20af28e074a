/*
 * Lists a folder's entries on Linux through a DIR stream held by Listing. A search opens either by
 * path or from an open Folder, through a fresh descriptor for "." opened relative to the folder's
 * own. Each call to next returns one entry other than "." and "..", marks names that start with
 * "." as hidden, and takes the kind from d_type or, for DT_UNKNOWN, from fstatat. At the end the
 * stream is closed, and a readdir failure is kept in error_.
 */
#include "platform/directory_search.h"

#include "platform/linux/folder_native.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace ugf2sgf::platform {
namespace {

EntryKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode)) {
        return EntryKind::file;
    }
    if (S_ISDIR(mode)) {
        return EntryKind::directory;
    }
    return EntryKind::other;
}

// What a link leads to; a dangling link counts as a file: its load will say so.
EntryKind kindBehindLink(int folder, const char* name)
{
    struct stat status {};
    // Flags 0 follow the link to what it finally leads to; any failure, a missing target among
    // them, gives file.
    return ::fstatat(folder, name, &status, 0) == 0 ? kindOfMode(status.st_mode) : EntryKind::file;
}

}  // namespace

class DirectorySearch::Listing {
public:
    explicit Listing(DIR* directory) : directory_(directory) {}
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    // closedir also closes the descriptor the stream was made from, so the descriptor opened for a
    // Folder needs no close of its own once fdopendir has taken it.
    ~Listing() { ::closedir(directory_); }
    DIR* get() const { return directory_; }

private:
    DIR* directory_;
};

DirectorySearch::DirectorySearch(const std::string& folder)
{
    if (DIR* directory = ::opendir(folder.c_str())) {
        listing_ = std::make_unique<Listing>(directory);
    } else {
        // errno is read straight after opendir fails, before anything else can change it.
        error_ = std::error_code(errno, std::system_category());
    }
}

DirectorySearch::DirectorySearch(const Folder& folder)
{
    // Opened anew for reading: the folder's own descriptor is for reaching names only, and a
    // listing of its own keeps its own position.
    const int fd = folder.opened() ? ::openat(descriptorOf(folder), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    DIR* directory = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (directory != nullptr) {
        listing_ = std::make_unique<Listing>(directory);
        return;
    }
    // When the folder itself is not open, no system call was made, so the folder's own reason is
    // passed on.
    error_ = folder.opened() ? std::error_code(errno, std::system_category()) : folder.error();
    // A failed fdopendir leaves the descriptor open, so it is closed here.
    if (fd >= 0) {
        ::close(fd);
    }
}

DirectorySearch::DirectorySearch(DirectorySearch&&) noexcept = default;
DirectorySearch& DirectorySearch::operator=(DirectorySearch&&) noexcept = default;
DirectorySearch::~DirectorySearch() = default;

std::optional<DirectoryEntry> DirectorySearch::next()
{
    if (!listing_) {
        return std::nullopt;
    }
    const int folder = ::dirfd(listing_->get());
    for (;;) {
        // readdir tells the end of the listing from a failure only by errno.
        errno = 0;
        const dirent* entry = ::readdir(listing_->get());
        if (entry == nullptr) {
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        DirectoryEntry found{std::string(name), EntryKind::other};
        found.hidden = name.starts_with('.');
        switch (entry->d_type) {
        case DT_REG: found.kind = EntryKind::file; break;
        case DT_DIR: found.kind = EntryKind::directory; break;
        case DT_LNK:
            found.link = true;
            found.kind = kindBehindLink(folder, entry->d_name);
            break;
        case DT_UNKNOWN: {
            struct stat status {};
            // AT_SYMLINK_NOFOLLOW shows a link as a link, so it is flagged before its target is
            // looked up.
            if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                found.kind = EntryKind::file;  // gone since the listing: its load will say so
            } else if (S_ISLNK(status.st_mode)) {
                found.link = true;
                found.kind = kindBehindLink(folder, entry->d_name);
            } else {
                found.kind = kindOfMode(status.st_mode);
            }
            break;
        }
        default: found.kind = EntryKind::other; break;
        }
        return found;
    }
    if (errno != 0) {
        error_ = std::error_code(errno, std::system_category());
    }
    // Dropping the listing releases the stream now, and every later call returns nothing at once.
    listing_.reset();
    return std::nullopt;
}

}  // namespace ugf2sgf::platform
