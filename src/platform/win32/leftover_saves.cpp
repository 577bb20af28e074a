#include "platform/leftover_saves.h"

#include <windows.h>

#include <string>

#include "platform/folder.h"
#include "platform/win32/folder_native.h"
#include "platform/win32/handles.h"
#include "platform/win32/inside_folder.h"
#include "platform/win32/system_path.h"
#include "platform/win32/temporary_name.h"

namespace ugf2sgf::platform {

// The temporary files that a run ended before its saves were done left in the folder. Their names
// do not say which output each was for, and none but a save of ours makes such a name, so every
// one is taken, whatever isOutput says: a save still at work, in this process or another, holds
// its file open without sharing, so that it cannot be deleted, and stays. A link or a folder under
// such a name stays too.
void removeLeftoverSaves(const Folder& folder, const std::function<bool(std::string_view name)>&)
{
    if (!folder.opened()) {
        return;
    }
    const auto pattern = systemPath(pathInside(folder, std::string(temporaryPrefix) + "*" + std::string(temporarySuffix)));
    if (!pattern) {
        return;
    }
    win32::FindSearch search(*pattern);
    while (const WIN32_FIND_DATAW* found = search.next()) {
        if ((found->dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
            // Opened inside the folder's handle, whatever the path now leads to, and without
            // sharing, which a save still at work refuses.
            const win32::FileHandle stale(openInside(folder.native()->handle(), found->cFileName, DELETE, 0, FILE_OPEN,
                                                     FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT));
            if (stale.valid()) {
                removeWhenClosed(stale.get());
            }
        }
    }
}

}  // namespace ugf2sgf::platform
