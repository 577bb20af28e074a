#include "platform/folder.h"

#include "platform/win32/folder_native.h"
#include "platform/win32/links.h"
#include "platform/win32/system_error.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace ugf2sgf::platform {

Folder::Folder(const std::string& path)
{
    const std::string named = path.empty() ? std::string(".") : path;
    const auto widePath = systemPath(named);
    if (!widePath) {
        error_ = systemError(ERROR_NO_UNICODE_TRANSLATION);
        return;
    }
    // The attributes of a link to a folder say "folder" too: links on the way are followed.
    const DWORD attributes = ::GetFileAttributesW(widePath->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        error_ = lastError();
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error_ = std::make_error_code(std::errc::not_a_directory);
    } else {
        native_ = std::make_unique<Native>(named);
    }
}

Folder::Folder(const Folder& parent, std::string_view name)
{
    if (!parent.opened()) {
        error_ = parent.error() ? parent.error() : std::make_error_code(std::errc::bad_file_descriptor);
        return;
    }
    // A wildcard would make the search below a pattern; no name of a listing holds one.
    if (name.empty() || name.find_first_of("*?") != std::string_view::npos) {
        error_ = std::make_error_code(std::errc::no_such_file_or_directory);
        return;
    }
    const std::string path = pathInside(parent, name);
    const auto widePath = systemPath(path);
    if (!widePath) {
        error_ = systemError(ERROR_NO_UNICODE_TRANSLATION);
        return;
    }
    // The entry itself, as the scan sees it: a link in the name's place is not entered, and is
    // refused as POSIX refuses a link it may not follow.
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(widePath->c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        error_ = lastError();
        return;
    }
    ::FindClose(search);
    if (isLink(found)) {
        error_ = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    } else if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error_ = std::make_error_code(std::errc::not_a_directory);
    } else {
        native_ = std::make_unique<Native>(path);
    }
}

Folder::Folder(Folder&&) noexcept = default;
Folder& Folder::operator=(Folder&&) noexcept = default;
Folder::~Folder() = default;

std::error_code Folder::createFolder(std::string_view name) const
{
    if (!opened()) {
        return error_;
    }
    const auto widePath = systemPath(pathInside(*this, name));
    if (!widePath) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    if (::CreateDirectoryW(widePath->c_str(), nullptr)) {
        return {};
    }
    const DWORD reason = ::GetLastError();
    if (reason == ERROR_ALREADY_EXISTS) {
        return {};
    }
    return {static_cast<int>(reason), std::system_category()};
}

}  // namespace ugf2sgf::platform
