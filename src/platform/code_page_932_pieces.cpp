#include "platform/code_page_932_to_utf8.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "conversion/code_page_932.h"

// The cutting of code page 932 text into characters, the same on every system; each system's
// folder converts the characters themselves (appendCharacters, appendCharacter).
namespace ugf2sgf::platform {
namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

// Single bytes that code page 932 leaves undefined. A system's conversion may map some of them
// to private or control characters, or refuse them; the output never shows them as anything but
// U+FFFD.
constexpr bool isUndefinedSingleByte(unsigned char byte)
{
    return byte == 0x80 || byte == 0xA0 || byte >= 0xFD;
}

// Where the run of ASCII bytes from `at` ends, eight bytes at a time: ASCII is copied as it is.
std::size_t endOfAscii(std::string_view text, std::size_t at)
{
    constexpr std::uint64_t highBits = 0x8080808080808080;
    for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
        std::memcpy(&word, text.data() + at, sizeof word);
        if ((word & highBits) != 0) {
            break;
        }
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) {
        ++at;
    }
    return at;
}

}  // namespace

void CodePage932ToUtf8::transcode(std::string_view piece, std::string& utf8)
{
    std::size_t at = 0;
    if (hasPendingLeadByte_ && !piece.empty()) {
        const std::array<char, 2> character{pendingLeadByte_, piece[0]};
        hasPendingLeadByte_ = false;
        appendCharacter(std::string_view(character.data(), character.size()), utf8);
        at = 1;
    }
    while (at < piece.size()) {
        const std::size_t asciiEnd = endOfAscii(piece, at);
        utf8.append(piece, at, asciiEnd - at);
        // The characters that the system converts, up to the next ASCII byte that starts a character.
        std::size_t charactersEnd = asciiEnd;
        while (charactersEnd < piece.size()) {
            const auto byte = static_cast<unsigned char>(piece[charactersEnd]);
            if (byte < 0x80 || isUndefinedSingleByte(byte) ||
                (isLeadByte(byte) && charactersEnd + 1 == piece.size())) {
                break;
            }
            charactersEnd += isLeadByte(byte) ? 2 : 1;
        }
        appendCharacters(piece.substr(asciiEnd, charactersEnd - asciiEnd), utf8);
        at = charactersEnd;
        if (at < piece.size()) {
            const auto byte = static_cast<unsigned char>(piece[at]);
            if (isUndefinedSingleByte(byte)) {
                utf8 += replacementCharacter;
                ++at;
            } else if (isLeadByte(byte)) {
                pendingLeadByte_ = piece[at];
                hasPendingLeadByte_ = true;
                ++at;
            }
        }
    }
}

void CodePage932ToUtf8::finish(std::string& utf8)
{
    if (hasPendingLeadByte_) {
        utf8 += replacementCharacter;
        hasPendingLeadByte_ = false;
    }
}

}  // namespace ugf2sgf::platform
