/*
 * Walks the text one character at a time and hands each non-ASCII character to
 * systemUtf8OfCharacter. A lead byte takes the byte after it as one character. Bytes below 0x80
 * are copied as they are. Whatever the system refuses becomes U+FFFD.
 */
#include "support/system_code_page_932.h"

#include "conversion/code_page_932.h"

namespace ugf2sgf::testing {

std::string systemCodePage932ToUtf8(std::string_view text)
{
    constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";  // U+FFFD
    std::string utf8;
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = isLeadByte(byte) ? 2 : 1;
        if (byte < 0x80) {
            utf8 += text[at];
        } else if (byte == 0x80 || byte == 0xA0 || byte >= 0xFD || at + length > text.size()) {
            utf8 += replacementCharacter;
        } else {
            utf8 += systemUtf8OfCharacter(text.substr(at, length)).value_or(std::string(replacementCharacter));
        }
        // A lead byte cut off by the end still steps by two, which ends the loop. For the one-byte
        // text "\x81": at is 0, length is 2, and 0 + 2 > 1 gives U+FFFD. Then at becomes 2 and the
        // loop stops.
        at += length;
    }
    return utf8;
}

}  // namespace ugf2sgf::testing
