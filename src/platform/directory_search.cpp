#include "platform/directory_search.h"

#include <fcntl.h>
#include <sys/stat.h>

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

}  // namespace

DirectorySearch::DirectorySearch(const std::string& folder) : directory_(::opendir(folder.c_str())) {}

std::optional<DirectoryEntry> DirectorySearch::next()
{
    if (!directory_) {
        return std::nullopt;
    }
    while (const dirent* entry = ::readdir(directory_.get())) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        EntryKind kind = EntryKind::other;
        switch (entry->d_type) {
        case DT_REG: kind = EntryKind::file; break;
        case DT_DIR: kind = EntryKind::directory; break;
        case DT_LNK:
        case DT_UNKNOWN: {
            struct stat status {};
            if (::fstatat(::dirfd(directory_.get()), entry->d_name, &status, 0) == 0) {
                kind = kindOfMode(status.st_mode);
            } else {
                kind = EntryKind::file;  // a dangling link: its load will say so
            }
            break;
        }
        default: kind = EntryKind::other; break;
        }
        return DirectoryEntry{std::string(name), kind};
    }
    return std::nullopt;
}

}  // namespace ugf2sgf::platform
