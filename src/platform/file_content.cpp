#include "platform/file_content.h"

#include "platform/folder.h"

namespace ugf2sgf::platform {

// The read itself, each system's own, of the file `name` inside the open folder.
FileRead readWholeFileIn(const Folder& folder, const std::string& name, std::size_t sizeLimit, std::size_t roomLimit);

FileRead readWholeFile(const Folder& folder, const std::string& name, std::size_t sizeLimit, std::size_t roomLimit)
{
    if (!folder.opened()) {
        return {ReadOutcome::cannotOpen, {}, folder.error()};
    }
    return readWholeFileIn(folder, name, sizeLimit, roomLimit);
}

}  // namespace ugf2sgf::platform
