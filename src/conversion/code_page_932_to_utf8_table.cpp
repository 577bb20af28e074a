/*
 * Converts code page 932 text to UTF-8 by lookup in two constant tables: one for the single bytes
 * 0x80-0xFF and one with a row per lead byte and a column per trail byte. transcode copies ASCII
 * runs as they are and looks up each other byte or pair. It then encodes the character as UTF-8. A
 * lead byte that ends a piece is held in the object until the next piece or finish.
 */
#include "conversion/code_page_932_to_utf8_table.h"

#include <array>
#include <cstddef>

#include "conversion/code_page_932.h"

namespace ugf2sgf {
namespace {

constexpr unsigned char firstTrailByte = 0x40;
constexpr unsigned char lastTrailByte = 0xFC;
// 0xFC - 0x40 + 1 = 189 columns per lead byte.
constexpr std::size_t trailBytes = lastTrailByte - firstTrailByte + 1;
// The two lead ranges give 31 + 29 = 60 rows.
constexpr std::size_t leadBytes = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

// The characters of the bytes 0x80-0xFF, then those of every lead byte in order with every
// trail byte 0x40-0xFC; 0 where code page 932 defines none.
constexpr std::array<char16_t, 128> singleByteCharacters{
#include "conversion/code_page_932_table_single.inc"
};
constexpr std::array<char16_t, leadBytes * trailBytes> pairCharacters{
#include "conversion/code_page_932_table_pairs.inc"
};

constexpr std::size_t leadIndex(unsigned char lead)
{
    // The range 0xE0-0xFC follows the 31 rows of 0x81-0x9F: 0x81 gives row 0, 0x9F row 30 and 0xE0
    // row 31.
    return lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
}

void appendCharacter(char16_t character, std::string& utf8)
{
    // 0 marks a byte or pair that the tables leave undefined.
    if (character == 0) {
        utf8 += "\xEF\xBF\xBD";  // U+FFFD
    } else if (character < 0x80) {
        utf8 += static_cast<char>(character);
    } else if (character < 0x800) {
        utf8 += static_cast<char>(0xC0 | (character >> 6));
        utf8 += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        // Three bytes cover every char16_t value up to 0xFFFF: 0x3042 gives 0xE3, then (0xC1 &
        // 0x3F) | 0x80 = 0x81, then 0x82.
        utf8 += static_cast<char>(0xE0 | (character >> 12));
        utf8 += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (character & 0x3F));
    }
}

}  // namespace

char16_t codePage932SingleByte(unsigned char byte)
{
    return byte < 0x80 ? static_cast<char16_t>(byte) : singleByteCharacters[byte - 0x80];
}

char16_t codePage932Pair(unsigned char lead, unsigned char trail)
{
    // This guard keeps the index inside pairCharacters; the 0 it returns becomes U+FFFD.
    if (!isLeadByte(lead) || trail < firstTrailByte || trail > lastTrailByte) {
        return 0;
    }
    // For lead 0x82 and trail 0xA0, the index is 1 * 189 + 0x60 = 285.
    return pairCharacters[leadIndex(lead) * trailBytes + (trail - firstTrailByte)];
}

void CodePage932ToUtf8Table::transcode(std::string_view piece, std::string& utf8)
{
    std::size_t at = 0;
    // An empty piece leaves a held lead byte waiting for the next piece.
    if (hasPendingLeadByte_ && !piece.empty()) {
        hasPendingLeadByte_ = false;
        appendCharacter(codePage932Pair(static_cast<unsigned char>(pendingLeadByte_), static_cast<unsigned char>(piece[0])), utf8);
        at = 1;
    }
    while (at < piece.size()) {
        // ASCII is copied as it is, a run at a time.
        std::size_t asciiEnd = at;
        while (asciiEnd < piece.size() && static_cast<unsigned char>(piece[asciiEnd]) < 0x80) {
            ++asciiEnd;
        }
        utf8.append(piece, at, asciiEnd - at);
        at = asciiEnd;
        if (at == piece.size()) {
            break;
        }
        const auto byte = static_cast<unsigned char>(piece[at]);
        if (!isLeadByte(byte)) {
            appendCharacter(codePage932SingleByte(byte), utf8);
            ++at;
        } else if (at + 1 < piece.size()) {
            appendCharacter(codePage932Pair(byte, static_cast<unsigned char>(piece[at + 1])), utf8);
            at += 2;
        } else {
            // The pair is finished by the next transcode call, or becomes U+FFFD in finish.
            pendingLeadByte_ = piece[at];
            hasPendingLeadByte_ = true;
            ++at;
        }
    }
}

void CodePage932ToUtf8Table::finish(std::string& utf8)
{
    if (hasPendingLeadByte_) {
        appendCharacter(0, utf8);
        hasPendingLeadByte_ = false;
    }
}

}  // namespace ugf2sgf
