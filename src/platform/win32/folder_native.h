#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/folder.h"
#include "platform/win32/file_handle.h"

namespace ugf2sgf::platform {

// An open folder on Windows: its path, which listings and messages go by, and the folder itself
// held open as a handle, checked to be a folder and, below the top, no link. Files are made,
// renamed and removed inside the handle (inside_folder.h), never by the path, which a link put
// in the folder's place meanwhile would lead elsewhere.
class Folder::Native {
public:
    Native(std::string path, HANDLE handle) : path_(std::move(path)), handle_(handle), parent_(nullptr) {}
    // A folder opened inside its parent, whose handle (duplicated) lets it be found if moved.
    Native(std::string path, HANDLE handle, std::string parentPath, HANDLE parent)
        : path_(std::move(path)), handle_(handle), parentPath_(std::move(parentPath)), parent_(parent)
    {
    }
    const std::string& path() const { return path_; }
    HANDLE handle() const { return handle_.get(); }

    // Whether the path still leads to the folder held, and not through a link: false once the
    // folder has been moved away or something else put in its place.
    bool stillAtItsPath() const;
    // The path that leads to the folder held now: its own, or, once it has been moved to another
    // name inside its parent, that name's; nothing when it cannot be found there.
    std::optional<std::string> pathNow() const;

private:
    std::string path_;
    FileHandle handle_;
    std::string parentPath_;
    FileHandle parent_;
};

// The path of the name inside the folder at folderPath, joined by the system's separator.
inline std::string pathInside(std::string folderPath, std::string_view name)
{
    if (!folderPath.ends_with('\\') && !folderPath.ends_with('/')) {
        folderPath += '\\';
    }
    folderPath += name;
    return folderPath;
}

inline std::string pathInside(const Folder& folder, std::string_view name)
{
    return pathInside(folder.native()->path(), name);
}

}  // namespace ugf2sgf::platform
