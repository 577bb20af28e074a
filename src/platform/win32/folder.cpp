#include "platform/folder.h"

#include "platform/win32/folder_native.h"
#include "platform/win32/handles.h"
#include "platform/win32/inside_folder.h"
#include "platform/win32/links.h"
#include "platform/win32/system_error.h"
#include "platform/win32/system_path.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace ugf2sgf::platform {
namespace {

// What a folder's handle is opened for: listing, going through, reading its attributes, and the
// making, renaming and removing of files inside it (which need no right on the folder's handle).
constexpr ACCESS_MASK folderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
// Others may do as they like with the folder meanwhile, even move it away: the handle goes with it.
constexpr DWORD folderSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Whether two handles are one file: the same file index, on the same volume where the system
// can tell it for both (wine cannot for a folder moved since it was opened).
bool sameFile(HANDLE one, HANDLE other)
{
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    return ::GetFileInformationByHandle(one, &first) && ::GetFileInformationByHandle(other, &second)
        && first.nFileIndexHigh == second.nFileIndexHigh && first.nFileIndexLow == second.nFileIndexLow
        && (first.dwVolumeSerialNumber == second.dwVolumeSerialNumber || first.dwVolumeSerialNumber == 0
            || second.dwVolumeSerialNumber == 0);
}

}  // namespace

bool Folder::Native::stillAtItsPath() const
{
    const auto widePath = systemPath(path_);
    if (!widePath) {
        return false;
    }
    // The top folder was reached through the links on its way, as it was opened; one below it
    // never through a link.
    const DWORD linkFlag = parent_.valid() ? FILE_FLAG_OPEN_REPARSE_POINT : 0;
    const win32::FileHandle atPath(::CreateFileW(widePath->c_str(), FILE_READ_ATTRIBUTES, folderSharing, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS | linkFlag, nullptr));
    return atPath.valid() && (!parent_.valid() || isFolderAndNotLink(atPath.get()))
        && sameFile(atPath.get(), handle_.get());
}

std::optional<std::string> Folder::Native::pathNow() const
{
    if (stillAtItsPath()) {
        return path_;
    }
    if (!parent_.valid()) {
        return std::nullopt;
    }
    const auto pattern = systemPath(pathInside(parentPath_, "*"));
    if (!pattern) {
        return std::nullopt;
    }
    win32::FindSearch search(*pattern);
    std::optional<std::string> moved;
    const WIN32_FIND_DATAW* found = nullptr;
    while (!moved && (found = search.next()) != nullptr) {
        if ((found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !isLink(*found)) {
            const win32::FileHandle entry(
                openInside(parent_.get(), found->cFileName, FILE_READ_ATTRIBUTES, folderSharing, FILE_OPEN,
                           FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT));
            const auto name = win32::utf8FromWide(found->cFileName);
            if (entry.valid() && name && sameFile(entry.get(), handle_.get())) {
                moved = pathInside(parentPath_, *name);
            }
        }
    }
    return moved;
}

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
        win32::FileHandle handle(::CreateFileW(widePath->c_str(), folderAccess, folderSharing, nullptr, OPEN_EXISTING,
                                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!handle.valid()) {
            error_ = lastError();
        } else {
            native_ = std::make_unique<Native>(named, std::move(handle));
        }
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
    win32::FindSearch search(*widePath);
    const WIN32_FIND_DATAW* found = search.next();
    if (found == nullptr) {
        error_ = systemError(search.error());
        return;
    }
    if (isLink(*found)) {
        error_ = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    } else if ((found->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error_ = std::make_error_code(std::errc::not_a_directory);
    } else {
        // The folder itself, opened inside its parent's handle and not through a link: what the
        // search saw may have been swapped for a link since.
        const auto wideName = win32::wideFromUtf8(name);
        win32::FileHandle handle(openInside(parent.native()->handle(), wideName.value_or(std::wstring()), folderAccess,
                                            folderSharing, FILE_OPEN,
                                            FILE_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT));
        if (!handle.valid()) {
            const DWORD reason = ::GetLastError();
            error_ = reason == ERROR_DIRECTORY ? std::make_error_code(std::errc::not_a_directory) : systemError(reason);
        } else if (!isFolderAndNotLink(handle.get())) {
            error_ = std::make_error_code(std::errc::too_many_symbolic_link_levels);
        } else {
            win32::FileHandle parentHandle = win32::duplicated(parent.native()->handle());
            if (!parentHandle.valid()) {
                error_ = lastError();
                return;
            }
            native_ = std::make_unique<Native>(path, std::move(handle), parent.native()->path(), std::move(parentHandle));
        }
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
    const auto wideName = win32::wideFromUtf8(name);
    if (!wideName) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    const win32::FileHandle made(openInside(native_->handle(), *wideName, folderAccess, folderSharing, FILE_CREATE,
                                     FILE_DIRECTORY_FILE | FILE_OPEN_FOR_BACKUP_INTENT));
    if (made.valid()) {
        return {};
    }
    const DWORD reason = ::GetLastError();
    if (reason == ERROR_ALREADY_EXISTS || reason == ERROR_FILE_EXISTS) {
        return {};
    }
    return {static_cast<int>(reason), std::system_category()};
}

}  // namespace ugf2sgf::platform
