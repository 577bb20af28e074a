#include "support/temporary_folder.h"

#include <random>
#include <stdexcept>

// The fresh folder made and removed through std::filesystem, which takes wide paths here.
namespace ugf2sgf::testing {

TemporaryFolder::TemporaryFolder() : previous_(std::filesystem::current_path())
{
    // A name drawn at random that no folder has yet, as mkdtemp makes it, on every system.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const auto candidate = std::filesystem::temp_directory_path() / ("ugf2sgf-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
            path_ = candidate;
        }
    }
    if (path_.empty()) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    std::filesystem::current_path(path_);
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    // Give back write permission that a test took away, so that everything can be removed.
    // Stepped without throwing: a destructor must not, whatever a test left behind.
    for (std::filesystem::recursive_directory_iterator entry(path_, ignored), end; entry != end;
         entry.increment(ignored)) {
        if (!entry->is_symlink()) {
            std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace ugf2sgf::testing
