#include "platform/leftover_saves.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/directory_search.h"
#include "platform/folder.h"
#include "platform/linux/file_descriptor.h"
#include "platform/linux/folder_native.h"
#include "platform/linux/temporary_name.h"

namespace ugf2sgf::platform {
namespace {

// Removes a leftover that no one holds: opened without following a link, locked without
// waiting, and removed only while it is still the file that was locked.
void removeIfNoOneHolds(int folder, const std::string& name)
{
    const FileDescriptor file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()
        || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 || !nameIsFile(folder, name, file.get())) {
        return;
    }
    ::unlinkat(folder, name.c_str(), 0);
}

}  // namespace

void removeLeftoverSaves(const Folder& folder, const std::function<bool(std::string_view name)>& isOutput)
{
    if (!folder.opened()) {
        return;
    }
    DirectorySearch search(folder);
    while (const auto entry = search.next()) {
        if (entry->link || entry->kind != EntryKind::file) {
            continue;
        }
        const std::optional<std::string_view> target = targetOfHiddenName(entry->name);
        if (target && isOutput(*target)) {
            removeIfNoOneHolds(descriptorOf(folder), entry->name);
        }
    }
}

}  // namespace ugf2sgf::platform
