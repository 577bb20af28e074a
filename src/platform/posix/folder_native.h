#pragma once

#include <string>
#include <utility>

#include "platform/folder.h"
#include "platform/posix/file_descriptor.h"

namespace ugf2sgf::platform {

// A folder's descriptor, opened with O_PATH: good for the *at calls beneath it, which is all a
// folder is used for. Its path from the working folder names it to the signal handler alone,
// which can only remove a file by its path (temporary_name.h).
class Folder::Native {
public:
    Native(int fd, std::string path) : descriptor_(fd), path_(std::move(path)) {}
    int fd() const { return descriptor_.get(); }
    const std::string& path() const { return path_; }

private:
    FileDescriptor descriptor_;
    std::string path_;
};

// The descriptor to reach names inside the folder by.
inline int descriptorOf(const Folder& folder)
{
    return folder.native()->fd();
}

}  // namespace ugf2sgf::platform
