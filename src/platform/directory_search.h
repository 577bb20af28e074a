#pragma once

#include <dirent.h>

#include <memory>
#include <optional>
#include <string>

namespace ugf2sgf::platform {

// What an entry is, following symbolic links; a link that leads nowhere counts as a file,
// so that its turn in the batch reports it.
enum class EntryKind { file, directory, other };

struct DirectoryEntry {
    std::string name;  // bare name, as the folder lists it
    EntryKind kind;
};

// Lists a folder's entries one at a time, in the order the file system keeps them,
// without "." and "..". A folder that cannot be opened lists nothing.
class DirectorySearch {
public:
    explicit DirectorySearch(const std::string& folder);
    std::optional<DirectoryEntry> next();

private:
    struct CloseDirectory {
        void operator()(DIR* directory) const { ::closedir(directory); }
    };
    std::unique_ptr<DIR, CloseDirectory> directory_;
};

}  // namespace ugf2sgf::platform
