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
    bool link = false;  // a symbolic link, whatever it leads to
};

// Lists a folder's entries one at a time, in the order the file system keeps them,
// without "." and "..". A folder that cannot be opened lists nothing.
class DirectorySearch {
public:
    explicit DirectorySearch(const std::string& folder);
    std::optional<DirectoryEntry> next();

    // False when the folder could not be opened (missing, not a folder, no read permission) or
    // its listing broke off; what was listed before the break stays valid.
    bool listed() const { return listed_; }

private:
    struct CloseDirectory {
        void operator()(DIR* directory) const { ::closedir(directory); }
    };
    std::unique_ptr<DIR, CloseDirectory> directory_;
    bool listed_;
};

}  // namespace ugf2sgf::platform
