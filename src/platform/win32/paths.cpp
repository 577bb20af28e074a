/*
 * Joins a name to a folder's path, asks the system for a whole path, and finds the folder of the
 * running program's file, each through a plain Win32 call.
 */
#include "platform/win32/paths.h"

#include <windows.h>

namespace ugf2sgf::win32 {

std::string pathInside(std::string folderPath, std::string_view name)
{
    // For example, "C:\" with "a" gives "C:\a", and "C:\out" with "a" gives "C:\out\a".
    if (!folderPath.ends_with('\\') && !folderPath.ends_with('/')) {
        folderPath += '\\';
    }
    folderPath += name;
    return folderPath;
}

std::wstring fullPath(const wchar_t* path)
{
    const DWORD needed = ::GetFullPathNameW(path, 0, nullptr, nullptr);
    std::wstring full(needed, L'\0');
    // needed counts the terminating null but a success's length does not: "C:\a" needs 5 and
    // writes 4. A length of 0, or one not below needed, gives an empty string.
    const DWORD length = needed == 0 ? 0 : ::GetFullPathNameW(path, needed, full.data(), nullptr);
    full.resize(length < needed ? length : 0);
    return full;
}

std::wstring programFolder()
{
    // The system cuts a path longer than the room given: the room is doubled until it fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A length equal to the room means the path was cut, so the room grows from 260 to 520,
        // then 1040.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // For example, "C:\prog.exe" gives "C:".
    return path.substr(0, path.find_last_of(L'\\'));
}

}  // namespace ugf2sgf::win32
