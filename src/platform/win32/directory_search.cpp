#include "platform/directory_search.h"

#include "platform/folder.h"
#include "platform/win32/folder_native.h"
#include "platform/win32/links.h"
#include "platform/win32/system_error.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

namespace ugf2sgf::platform {
// The system's search over "FOLDER\*", with the entry it found first still to hand out.
class DirectorySearch::Listing {
public:
    Listing(HANDLE search, const WIN32_FIND_DATAW& first) : search_(search), found_(first) {}
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing() { ::FindClose(search_); }

    // The next entry found, or nothing with the reason (ERROR_NO_MORE_FILES at the end).
    const WIN32_FIND_DATAW* next(DWORD& error)
    {
        if (firstPending_) {
            firstPending_ = false;
            return &found_;
        }
        if (!::FindNextFileW(search_, &found_)) {
            error = ::GetLastError();
            return nullptr;
        }
        return &found_;
    }

private:
    HANDLE search_;
    WIN32_FIND_DATAW found_;
    bool firstPending_ = true;
};

DirectorySearch::DirectorySearch(const std::string& folder)
{
    std::string pattern = folder.empty() ? std::string(".") : folder;
    if (pattern.back() != '\\' && pattern.back() != '/') {
        pattern += '\\';
    }
    pattern += '*';
    const auto widePattern = systemPath(pattern);
    if (!widePattern) {
        error_ = systemError(ERROR_NO_UNICODE_TRANSLATION);
        return;
    }
    WIN32_FIND_DATAW first{};
    // The basic level leaves out the short 8.3 names: an entry is known by its long name alone.
    const HANDLE search = ::FindFirstFileExW(widePattern->c_str(), FindExInfoBasic, &first,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // A drive's empty root lists nothing at all, not even "."; every other folder has "." in it.
        if (error != ERROR_FILE_NOT_FOUND) {
            error_ = systemError(error);
        }
        return;
    }
    listing_ = std::make_unique<Listing>(search, first);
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
        DWORD error = ERROR_NO_MORE_FILES;
        const WIN32_FIND_DATAW* found = listing_->next(error);
        if (found == nullptr) {
            if (error != ERROR_NO_MORE_FILES) {
                error_ = systemError(error);
            }
            listing_.reset();
            break;
        }
        const std::wstring_view wideName = found->cFileName;
        if (wideName == L"." || wideName == L"..") {
            continue;
        }
        auto name = utf8FromWide(wideName);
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
