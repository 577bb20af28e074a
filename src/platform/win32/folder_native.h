#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/folder.h"
#include "platform/win32/handles.h"
#include "platform/win32/paths.h"

namespace ugf2sgf::platform {

// An open folder on Windows: its path, which listings and messages go by, and the folder itself
// held open as a handle, checked to be a folder and, below the top, no link. Files are made,
// renamed and removed inside the handle (inside_folder.h), never by the path, which a link put
// in the folder's place meanwhile would lead elsewhere.
class Folder::Native {
public:
    Native(std::string path, win32::FileHandle handle) : path_(std::move(path)), handle_(std::move(handle)) {}
    // A folder opened inside its parent, whose handle (duplicated) lets it be found if moved.
    Native(std::string path, win32::FileHandle handle, std::string parentPath, win32::FileHandle parent)
        : path_(std::move(path)), handle_(std::move(handle)), parentPath_(std::move(parentPath)), parent_(std::move(parent))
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
    win32::FileHandle handle_;
    std::string parentPath_;
    win32::FileHandle parent_;
};

using win32::pathInside;

// The path of the name inside the open folder.
inline std::string pathInside(const Folder& folder, std::string_view name)
{
    return pathInside(folder.native()->path(), name);
}

}  // namespace ugf2sgf::platform
