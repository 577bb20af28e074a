#include "support/temporary_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The fresh folder made by mkdtemp, and removed name by name relative to its folder.
namespace ugf2sgf::testing {
namespace {

// Removes everything inside the open folder, each name relative to its folder, so that a tree
// deeper than a path can name goes too. Write and search permission that a test took away are
// given back first.
void removeEverythingIn(int folder)
{
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(listed >= 0 ? ::fdopendir(listed) : nullptr, ::closedir);
    if (!listing) {
        if (listed >= 0) {
            ::close(listed);
        }
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    for (const std::string& name : names) {
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode)) {
            // A folder that a test made unreadable is opened up first; one that cannot be is left.
            const bool enterable =
                ::fchmodat(folder, name.c_str(), status.st_mode | S_IRWXU, 0) == 0 || (status.st_mode & S_IRWXU) == S_IRWXU;
            const int inside =
                enterable ? ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
            if (inside >= 0) {
                removeEverythingIn(inside);
                ::close(inside);
            }
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }
}

}  // namespace

TemporaryFolder::TemporaryFolder() : previous_(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ugf2sgf-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    ::chmod(path_.c_str(), S_IRWXU);
    const int folder = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder >= 0) {
        removeEverythingIn(folder);
        ::close(folder);
    }
    ::rmdir(path_.c_str());
}

}  // namespace ugf2sgf::testing
