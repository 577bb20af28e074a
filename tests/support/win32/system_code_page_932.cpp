/*
 * Converts one code page 932 character to UTF-8 through the Windows API in two steps. The
 * character goes to UTF-16 with invalid bytes refused, and then that single UTF-16 unit goes to
 * UTF-8.
 */
#include "support/system_code_page_932.h"

#include <windows.h>

#include <array>

namespace ugf2sgf::testing {

std::optional<std::string> systemUtf8OfCharacter(std::string_view character)
{
    std::array<wchar_t, 4> wide{};
    // With MB_ERR_INVALID_CHARS, an undefined byte sequence fails with zero units instead of
    // turning into a default character.
    const int units = ::MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, character.data(), static_cast<int>(character.size()),
                                            wide.data(), static_cast<int>(wide.size()));
    // One character of the basic plane: a pair taken as two characters is refused.
    if (units != 1 || (wide[0] >= 0xD800 && wide[0] <= 0xDFFF)) {
        return std::nullopt;
    }
    std::array<char, 8> utf8{};
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), 1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    // Zero or less means the UTF-8 step failed, and that gives nothing as well.
    if (bytes <= 0) {
        return std::nullopt;
    }
    return std::string(utf8.data(), static_cast<std::size_t>(bytes));
}

}  // namespace ugf2sgf::testing
