#include "platform/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace ugf2sgf::win32 {
namespace {

// The system's conversions, with flags 0 (U+FFFD for what cannot be converted) or the flag that
// makes them refuse it; nothing when refused. Counted in ints, three bytes for a UTF-16 unit at most.
std::optional<std::wstring> toWide(std::string_view utf8, DWORD flags)
{
    if (utf8.size() > INT_MAX) {
        return std::nullopt;
    }
    if (utf8.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, flags, utf8.data(), size, wide.data(), length);
    return wide;
}

std::optional<std::string> toUtf8(std::wstring_view wide, DWORD flags)
{
    if (wide.size() > INT_MAX / 3) {
        return std::nullopt;
    }
    if (wide.empty()) {
        return std::string();
    }
    const int size = static_cast<int>(wide.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return std::nullopt;
    }
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, flags, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

}  // namespace

std::optional<std::wstring> wideFromUtf8(std::string_view utf8)
{
    return toWide(utf8, MB_ERR_INVALID_CHARS);
}

std::optional<std::string> utf8FromWide(std::wstring_view wide)
{
    return toUtf8(wide, WC_ERR_INVALID_CHARS);
}

std::wstring shownWide(std::string_view utf8)
{
    return toWide(utf8, 0).value_or(std::wstring());
}

std::string shownUtf8(std::wstring_view wide)
{
    return toUtf8(wide, 0).value_or(std::string());
}

}  // namespace ugf2sgf::win32
