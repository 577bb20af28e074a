#include "platform/win32/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <climits>

namespace ugf2sgf::platform {
namespace {

// The folder that a path relative to the working folder, or to a drive's, starts from: the
// system's own answer for "." or "X:", which names no entry of ours.
std::wstring fullPathOf(const wchar_t* base)
{
    const DWORD needed = ::GetFullPathNameW(base, 0, nullptr, nullptr);
    std::wstring full(needed, L'\0');
    const DWORD length = needed == 0 ? 0 : ::GetFullPathNameW(base, needed, full.data(), nullptr);
    full.resize(length < needed ? length : 0);
    return full;
}

bool isDriveLetter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

}  // namespace

std::optional<std::wstring> wideFromUtf8(std::string_view utf8)
{
    if (utf8.empty()) {
        return std::wstring();
    }
    if (utf8.size() > INT_MAX) {
        return std::nullopt;
    }
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return wide;
}

std::optional<std::string> utf8FromWide(std::wstring_view wide)
{
    if (wide.empty()) {
        return std::string();
    }
    if (wide.size() > INT_MAX / 3) {
        return std::nullopt;
    }
    const int size = static_cast<int>(wide.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return std::nullopt;
    }
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::optional<std::wstring> systemPath(std::string_view utf8Path)
{
    auto wide = wideFromUtf8(utf8Path);
    if (!wide) {
        return std::nullopt;
    }
    std::ranges::replace(*wide, L'/', L'\\');
    if (wide->starts_with(LR"(\\?\)") || wide->starts_with(LR"(\\.\)")) {
        return wide;
    }
    // The root that the rest of the path goes on from, and where that rest starts.
    std::wstring root;
    std::size_t rest = 0;
    if (wide->starts_with(LR"(\\)")) {
        // "\\server\share\...": the server and the share are the root.
        std::size_t end = wide->find(L'\\', 2);
        end = end == std::wstring::npos ? wide->size() : wide->find(L'\\', end + 1);
        end = end == std::wstring::npos ? wide->size() : end;
        root = LR"(\\?\UNC\)" + wide->substr(2, end - 2);
        rest = end;
    } else {
        std::wstring base;
        if (wide->size() >= 2 && isDriveLetter((*wide)[0]) && (*wide)[1] == L':') {
            // "X:\..." starts at the drive's root, "X:..." in that drive's working folder.
            base = wide->size() >= 3 && (*wide)[2] == L'\\' ? wide->substr(0, 3) : fullPathOf(wide->substr(0, 2).c_str());
            rest = 2;
        } else if (wide->starts_with(L'\\')) {
            base = fullPathOf(L"\\");  // the working folder's drive
        } else {
            base = fullPathOf(L".");
        }
        if (base.empty()) {
            return std::nullopt;
        }
        while (base.size() > 3 && base.ends_with(L'\\')) {
            base.pop_back();
        }
        root = base.starts_with(LR"(\\?\)") ? base
            : base.starts_with(LR"(\\)")    ? LR"(\\?\UNC\)" + base.substr(2)
                                            : LR"(\\?\)" + base;
        if (root.ends_with(L'\\')) {
            root.pop_back();
        }
    }
    // The names that follow are kept as they are, trailing dots and spaces included; only "."
    // and ".." and doubled separators are resolved, as the system would.
    std::wstring path = root;
    const std::size_t rootSize = path.size();
    for (std::size_t start = rest; start < wide->size();) {
        std::size_t end = wide->find(L'\\', start);
        end = end == std::wstring::npos ? wide->size() : end;
        const std::wstring_view name = std::wstring_view(*wide).substr(start, end - start);
        if (name == L"..") {
            if (path.size() > rootSize) {
                path.resize(path.rfind(L'\\'));
            }
        } else if (!name.empty() && name != L".") {
            path += L'\\';
            path += name;
        }
        start = end + 1;
    }
    if (path.size() == rootSize) {
        path += L'\\';  // a root itself: "\\?\C:\"
    }
    return path;
}

}  // namespace ugf2sgf::platform
