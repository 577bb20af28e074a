/*
 * Wraps three system calls: duplicating a handle into an owned FileHandle, stepping through a
 * FindFirstFileExW search, and writing a whole buffer. The search's constructor already fetches
 * the first match. next() hands that match out before asking for more, and error_ keeps the
 * system's failure code.
 */
#include "platform/win32/handles.h"

#include <algorithm>

namespace ugf2sgf::win32 {

FileHandle duplicated(HANDLE handle)
{
    HANDLE copy = nullptr;
    // The copy has the same access and is not inherited; on failure an invalid FileHandle comes
    // back, which callers test with valid().
    if (!::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        return FileHandle();
    }
    return FileHandle(copy);
}

FindSearch::FindSearch(const std::wstring& pattern)
    : search_(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found_, FindExSearchNameMatch, nullptr, 0))
{
    if (!search_.valid()) {
        error_ = ::GetLastError();
    }
}

const WIN32_FIND_DATAW* FindSearch::next()
{
    if (!search_.valid()) {
        return nullptr;
    }
    // The first match, filled in by the constructor, is given out once; clearing the flag sends
    // later calls to FindNextFileW.
    if (std::exchange(firstPending_, false)) {
        return &found_;
    }
    if (!::FindNextFileW(search_.get(), &found_)) {
        error_ = ::GetLastError();
        return nullptr;
    }
    return &found_;
}

bool writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        // Each piece is at most 2^30 bytes so it fits a DWORD; 3 GiB goes in three writes.
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), std::size_t{1} << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), piece, &written, nullptr)) {
            return false;
        }
        // A write that takes nothing would loop forever; ERROR_WRITE_FAULT gives the caller a
        // reason.
        if (written == 0) {
            ::SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

}  // namespace ugf2sgf::win32
