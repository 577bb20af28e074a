#include "platform/folder.h"

#include "platform/win32/folder_native.h"
#include "platform/win32/links.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace ugf2sgf::platform {

Folder::Folder(const std::string& path)
{
    const std::string named = path.empty() ? std::string(".") : path;
    const auto widePath = systemPath(named);
    if (!widePath) {
        return;
    }
    // The attributes of a link to a folder say "folder" too: links on the way are followed.
    const DWORD attributes = ::GetFileAttributesW(widePath->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        native_ = std::make_unique<Native>(named);
    }
}

Folder::Folder(const Folder& parent, std::string_view name)
{
    // A wildcard would make the search below a pattern; no name of a listing holds one.
    if (!parent.opened() || name.empty() || name.find_first_of("*?") != std::string_view::npos) {
        return;
    }
    const std::string path = pathInside(parent, name);
    const auto widePath = systemPath(path);
    if (!widePath) {
        return;
    }
    // The entry itself, as the scan sees it: a link in the name's place is not entered.
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(widePath->c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    ::FindClose(search);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !isLink(found)) {
        native_ = std::make_unique<Native>(path);
    }
}

Folder::Folder(Folder&&) noexcept = default;
Folder& Folder::operator=(Folder&&) noexcept = default;
Folder::~Folder() = default;

}  // namespace ugf2sgf::platform
