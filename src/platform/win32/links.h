#pragma once

#include <windows.h>

namespace ugf2sgf::platform {

// Symbolic links and junctions, as the system's search reports an entry; other reparse points
// (cloud placeholders, deduplicated files) are the files or folders they look like. A reparse
// point whose tag the search leaves out (wine reports none) counts as a link: it is not known
// to be anything else.
inline bool isLink(const WIN32_FIND_DATAW& found)
{
    return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0
        && (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK || found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT
            || found.dwReserved0 == 0);
}

}  // namespace ugf2sgf::platform
