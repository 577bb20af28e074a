/*
 * Linux paths separate folder names by '/' alone.
 */
#include "platform/folder_separator.h"

namespace ugf2sgf::platform {

const char folderSeparator = '/';

bool isFolderSeparator(char character)
{
    return character == '/';
}

}  // namespace ugf2sgf::platform
