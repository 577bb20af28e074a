#include "conversion/move_list.h"

#include "conversion/byte_text.h"
#include "conversion/sgf_value.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace ugf2sgf {

namespace {

constexpr std::string_view sectionMarker = "[Data]\r\n";
constexpr std::string_view lineBreak = "\r\n";
constexpr std::size_t nodesPerLine = 10;

constexpr bool isLineBreakByte(char byte)
{
    return byte == '\r' || byte == '\n';
}

// A byte that the escaping would copy as it is: single-byte, and neither "]" nor "\".
constexpr bool isPlainCoordinateByte(char byte)
{
    return static_cast<unsigned char>(byte) < 0x80 && byte != ']' && byte != '\\';
}

// For each byte, its lowered form where it stands in a usual node as it is: a single-byte
// character other than the comma, a line break, "]" and "\"; 0 for any other byte.
constexpr std::array<char, 256> usualCoordinateBytes = [] {
    std::array<char, 256> usual{};
    for (std::size_t byte = 1; byte < 0x80; ++byte) {
        const char character = static_cast<char>(byte);
        if (character != ',' && !isLineBreakByte(character) && isPlainCoordinateByte(character)) {
            usual[byte] = asciiLower(character);
        }
    }
    return usual;
}();

char usualCoordinateByte(char byte)
{
    return usualCoordinateBytes[static_cast<unsigned char>(byte)];
}

}  // namespace

void appendMoveList(std::string_view recordText, SgfOutput& output)
{
    const std::size_t markerAt = recordText.find(sectionMarker);
    if (markerAt == std::string_view::npos) {
        return;
    }
    bool black = true;
    std::size_t nodesOnLine = 0;
    // The walk keeps only the offset of the current move line, so every byte is looked at a
    // bounded number of times however long the list is.
    std::size_t moveLineAt = markerAt + sectionMarker.size();
    while (true) {
        // The first comma of the rest of the record must be the third byte of this line; checking
        // the first three bytes answers that without scanning ahead for a comma further on.
        const std::string_view head = recordText.substr(moveLineAt, 3);
        if (head.size() < 3 || head[2] != ',') {
            return;
        }
        // The byte after the comma names the colour; any other byte, or none, keeps the alternation.
        const std::size_t colourAt = moveLineAt + head.size();
        const char colour = colourAt < recordText.size() ? recordText[colourAt] : '\0';
        if (colour == 'B' || colour == 'W') {
            black = colour == 'B';
        }
        const char first = usualCoordinateByte(head[0]);
        const char second = usualCoordinateByte(head[1]);
        if (first != 0 && second != 0) {
            // The usual node, a byte at a time: built first as an array and copied whole, its bytes
            // were stored and read back, and scripts/bench.sh's 100 MB record took 12 % longer.
            for (const char byte : {';', black ? 'B' : 'W', '[', first, second, ']'}) {
                output.append(byte);
            }
        } else {
            if (head[0] == ',' || head[1] == ',') {
                return;
            }
            // A line break inside a value would make the node a pass or the file unreadable.
            if (isLineBreakByte(head[0]) || isLineBreakByte(head[1])) {
                return;
            }
            const std::array<char, 2> coordinate{asciiLower(head[0]), asciiLower(head[1])};
            output.append(black ? ";B[" : ";W[");
            appendEscapedValue(output, std::string_view(coordinate.data(), coordinate.size()));
            output.append(']');
        }
        if (++nodesOnLine == nodesPerLine) {
            output.append(lineBreak);
            nodesOnLine = 0;
        }
        black = !black;
        // The coordinate holds no CR and byte 3 is the comma, so the line's CR LF starts at byte 4
        // or later; a move line with no CR LF after it is the last.
        const std::size_t lineEnd = findLineBreak(recordText, moveLineAt + head.size());
        if (lineEnd == std::string_view::npos) {
            return;
        }
        moveLineAt = lineEnd + lineBreak.size();
    }
}

}  // namespace ugf2sgf
