/*
 * Gives the literal oracles their 1-based text helpers: search, a clipped substring and suffix,
 * the code page 932 lead-byte test, and SGF escaping built on them.
 */
#include "conversion/literal_text.h"

namespace ugf2sgf::testing {

Position lengthOf(const std::string& text)
{
    return static_cast<Position>(text.size());
}

Position positionOf(std::string_view pattern, std::string_view text)
{
    // Without the empty check, an empty pattern would match at the first byte and give 1.
    if (pattern.empty() || pattern.size() > text.size()) {
        return 0;
    }
    for (std::size_t at = 0; at + pattern.size() <= text.size(); ++at) {
        if (text.substr(at, pattern.size()) == pattern) {
            // Moves the 0-based offset to 1-based, so a match at the first byte gives 1 and 0
            // stays free to mean no match.
            return static_cast<Position>(at) + 1;
        }
    }
    return 0;
}

std::string substring(const std::string& text, Position start, Position count)
{
    if (start < 1) {
        start = 1;
    }
    if (count <= 0 || start > lengthOf(text)) {
        return {};
    }
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

std::string_view rest(std::string_view text, Position start)
{
    if (start < 1) {
        start = 1;
    }
    if (start > static_cast<Position>(text.size())) {
        return {};
    }
    return text.substr(static_cast<std::size_t>(start - 1));
}

bool isLeadByte(unsigned char byte)
{
    return (0x81 <= byte && byte <= 0x9F) || (0xE0 <= byte && byte <= 0xFC);
}

std::string escaped(const std::string& value)
{
    std::string out;
    Position i = 1;
    while (i <= lengthOf(value)) {
        const std::string byte = substring(value, i, 1);
        // A lead byte in the last place has no second byte to pair with, so it becomes "?" rather
        // than leaving a bare lead byte before the closing "]".
        if (isLeadByte(static_cast<unsigned char>(byte[0])) && i == lengthOf(value)) {
            out += "?";
            i += 1;
        } else if (isLeadByte(static_cast<unsigned char>(byte[0]))) {
            out += substring(value, i, 2);
            i += 2;
        } else {
            if (byte == "]" || byte == "\\") {
                out += "\\";
            }
            out += byte;
            i += 1;
        }
    }
    return out;
}

}  // namespace ugf2sgf::testing
