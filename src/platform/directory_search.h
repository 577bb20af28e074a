#pragma once

#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace ugf2sgf::platform {

class Folder;

// What an entry is, following symbolic links; a link that leads nowhere counts as a file,
// so that its turn in the batch reports it.
enum class EntryKind { file, directory, other };

struct DirectoryEntry {
    std::string name;  // bare name, as the folder lists it
    EntryKind kind;
    bool link = false;  // a symbolic link, whatever it leads to
    // Hidden by the system's rule: a name that starts with "." (POSIX); the hidden or the system
    // attribute (Windows).
    bool hidden = false;
};

// Lists a folder's entries one at a time, in the order the file system keeps them,
// without "." and "..". A folder that cannot be opened lists nothing.
class DirectorySearch {
public:
    explicit DirectorySearch(const std::string& folder);
    // The open folder's entries, however deep it lies.
    explicit DirectorySearch(const Folder& folder);
    std::optional<DirectoryEntry> next();

    DirectorySearch(DirectorySearch&&) noexcept;
    DirectorySearch& operator=(DirectorySearch&&) noexcept;
    ~DirectorySearch();

    // False when the folder could not be opened (missing, not a folder, no read permission) or
    // its listing broke off; what was listed before the break stays valid.
    bool listed() const { return !error_; }
    // Why the folder could not be listed, as the system said it; nothing while it is listed.
    std::error_code error() const { return error_; }

private:
    class Listing;  // the system's open listing
    std::unique_ptr<Listing> listing_;
    std::error_code error_;
};

}  // namespace ugf2sgf::platform
