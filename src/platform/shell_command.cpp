/*
 * Builds the runner's recursive command; "--" stops a folder such as "-x" from being read as an
 * option.
 */
#include "platform/shell_command.h"

namespace ugf2sgf::platform {

std::string treeRunCommand(std::string_view folder)
{
    return runnerCommand() + (folder.starts_with('-') ? " -r -- " : " -r ") + shellWord(folder);
}

}  // namespace ugf2sgf::platform
