#include "platform/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace ugf2sgf::platform {
namespace {

// Paths shorter than this pass as they are; the margin leaves room for the names the platform
// puts beside an output (its temporary name).
constexpr std::size_t longPathFrom = MAX_PATH - 20;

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
    if (!wide || wide->size() < longPathFrom || wide->starts_with(LR"(\\?\)")) {
        return wide;
    }
    const DWORD needed = ::GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return wide;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(wide->c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) {
        return wide;
    }
    full.resize(length);
    // "\\server\share\..." becomes "\\?\UNC\server\share\...".
    if (full.starts_with(LR"(\\)")) {
        return LR"(\\?\UNC\)" + full.substr(2);
    }
    return LR"(\\?\)" + full;
}

}  // namespace ugf2sgf::platform
