#pragma once

#include "platform/folder.h"
#include "platform/linux/file_descriptor.h"

namespace ugf2sgf::platform {

// A folder's descriptor, opened with O_PATH: good for the *at calls beneath it, which is all a
// folder is used for; listing opens it again for reading.
class Folder::Native {
public:
    explicit Native(int fd) : descriptor_(fd) {}
    int fd() const { return descriptor_.get(); }

private:
    FileDescriptor descriptor_;
};

// The descriptor to reach names inside the folder by.
inline int descriptorOf(const Folder& folder)
{
    return folder.native()->fd();
}

}  // namespace ugf2sgf::platform
