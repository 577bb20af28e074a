#include "platform/directory_search.h"

#include "platform/folder.h"
#include "platform/win32/folder_native.h"
#include "platform/win32/links.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_error.h"
#include "platform/win32/system_path.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace ugf2sgf::platform {

// The system's search over "FOLDER\*".
class DirectorySearch::Listing : public win32::FindSearch {
    using FindSearch::FindSearch;
};

DirectorySearch::DirectorySearch(const std::string& folder)
{
    const auto widePattern = systemPath(pathInside(folder.empty() ? std::string(".") : folder, "*"));
    if (!widePattern) {
        error_ = systemError(ERROR_NO_UNICODE_TRANSLATION);
        return;
    }
    auto listing = std::make_unique<Listing>(*widePattern);
    if (listing->started()) {
        listing_ = std::move(listing);
    } else if (listing->error() != ERROR_FILE_NOT_FOUND) {
        // A drive's empty root lists nothing at all, not even "."; every other folder has "." in it.
        error_ = systemError(listing->error());
    }
}

DirectorySearch::DirectorySearch(const Folder& folder)
{
    if (!folder.opened()) {
        error_ = folder.error();
        return;
    }
    *this = DirectorySearch(folder.native()->path());
}

DirectorySearch::DirectorySearch(DirectorySearch&&) noexcept = default;
DirectorySearch& DirectorySearch::operator=(DirectorySearch&&) noexcept = default;
DirectorySearch::~DirectorySearch() = default;

std::optional<DirectoryEntry> DirectorySearch::next()
{
    while (listing_) {
        const WIN32_FIND_DATAW* found = listing_->next();
        if (found == nullptr) {
            if (listing_->error() != ERROR_NO_MORE_FILES) {
                error_ = systemError(listing_->error());
            }
            listing_.reset();
            break;
        }
        const std::wstring_view wideName = found->cFileName;
        if (wideName == L"." || wideName == L"..") {
            continue;
        }
        auto name = win32::utf8FromWide(wideName);
        if (!name) {
            // Not UTF-16, so no name of ours can stand for it: the entry is left out and the
            // listing counts as broken, so that the scan reports the folder.
            error_ = systemError(ERROR_NO_UNICODE_TRANSLATION);
            continue;
        }
        const DWORD attributes = found->dwFileAttributes;
        DirectoryEntry entry{std::move(*name), (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryKind::directory : EntryKind::file};
        entry.link = isLink(*found);
        entry.hidden = (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
        return entry;
    }
    return std::nullopt;
}

}  // namespace ugf2sgf::platform
