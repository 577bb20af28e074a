#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/folder.h"

namespace ugf2sgf::platform {

// An open folder on Windows is its path, checked to be a folder when it was opened: the files
// inside it are reached by that path and their names, through the wide calls that lift MAX_PATH.
class Folder::Native {
public:
    explicit Native(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The path of the name inside the folder, joined by the system's separator.
inline std::string pathInside(const Folder& folder, std::string_view name)
{
    std::string path = folder.native()->path();
    if (!path.ends_with('\\') && !path.ends_with('/')) {
        path += '\\';
    }
    path += name;
    return path;
}

}  // namespace ugf2sgf::platform
