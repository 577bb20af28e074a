#pragma once

#include <cstddef>
#include <string>

namespace ugf2sgf::platform {

// Reserves capacity bytes for a text that is about to be filled. A large buffer is fresh memory
// whose first touch costs a page fault per 4 KiB page, which for a record of 100 MB took longer
// than reading it; such a buffer is advised to use huge pages, where the kernel offers them.
void reserveLargeBuffer(std::string& buffer, std::size_t capacity);

}  // namespace ugf2sgf::platform
