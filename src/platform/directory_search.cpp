/*
 * Lists the entries of a folder opened by path, one per call to next, skipping "." and "..", and
 * gives each a kind of file, directory or other, following symbolic links to decide it. The kind
 * comes from the listing's d_type when the file system fills it in, and otherwise from fstatat
 * relative to the listing's own descriptor. When readdir returns nothing the listing is closed,
 * and an errno set at that moment marks it as broken off.
 */
#include "platform/directory_search.h"

#include <fcntl.h>
#include <sys/stat.h>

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

// listed_ starts false when opendir fails, and next then returns nothing at once.
DirectorySearch::DirectorySearch(const std::string& folder)
    : directory_(::opendir(folder.c_str())), listed_(directory_ != nullptr)
{
}

std::optional<DirectoryEntry> DirectorySearch::next()
{
    if (!directory_) {
        return std::nullopt;
    }
    const int folder = ::dirfd(directory_.get());
    for (;;) {
        // readdir tells the end of the listing from a failure only by errno.
        errno = 0;
        const dirent* entry = ::readdir(directory_.get());
        if (entry == nullptr) {
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        DirectoryEntry found{std::string(name), EntryKind::other};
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
        listed_ = false;
    }
    directory_.reset();
    return std::nullopt;
}

}  // namespace ugf2sgf::platform
