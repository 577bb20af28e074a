/*
 * Escapes text byte by byte: each control byte becomes four characters, "\x" and two upper-case
 * hex digits, so 0x0A turns into "\x0A".
 */
#include "cli/runner_text.h"

namespace ugf2sgf {

std::string withControlBytesShown(std::string_view text)
{
    constexpr std::string_view hexDigits = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(text.size());
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        if (value < 0x20 || value == 0x7F) {
            shown += "\\x";
            shown += hexDigits[value >> 4];
            shown += hexDigits[value & 0xF];
        } else {
            shown += byte;
        }
    }
    return shown;
}

}  // namespace ugf2sgf
