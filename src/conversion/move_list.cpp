#include "conversion/move_list.h"

#include "conversion/byte_text.h"
#include "conversion/sgf_value.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace ugf2sgf {

namespace {

constexpr std::string_view sectionMarker = "[Data]\r\n";
constexpr std::string_view lineBreak = "\r\n";
constexpr std::size_t nodesPerLine = 10;

// Only A-Z: the coordinate must stay two bytes, and bytes of 0x80 and above are left as they are.
constexpr char lowered(char byte)
{
    return (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : byte;
}

constexpr bool isLineBreakByte(char byte)
{
    return byte == '\r' || byte == '\n';
}

// A byte that the escaping would copy as it is: single-byte, and neither "]" nor "\".
constexpr bool isPlainCoordinateByte(char byte)
{
    return static_cast<unsigned char>(byte) < 0x80 && byte != ']' && byte != '\\';
}

// Move lines are a few bytes long: looking at the bytes themselves finds their CR LF sooner than
// a search call would. A longer line is left to the general search.
constexpr std::size_t shortLine = 32;

std::size_t lineBreakOfMoveLine(std::string_view recordText, std::size_t from)
{
    const std::size_t nearbyEnd = std::min(recordText.size(), from + shortLine);
    for (std::size_t at = from; at + 1 < nearbyEnd; ++at) {
        if (recordText[at] == '\r' && recordText[at + 1] == '\n') {
            return at;
        }
    }
    return nearbyEnd > from ? findLineBreak(recordText, nearbyEnd - 1) : std::string_view::npos;
}

}  // namespace

void appendMoveList(std::string_view recordText, SgfOutput& output)
{
    const std::size_t markerAt = findBytes(recordText, sectionMarker);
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
        if (head.size() < 3 || head[2] != ',' || head[0] == ',' || head[1] == ',') {
            return;
        }
        // A line break inside a value would make the node a pass or the file unreadable.
        if (isLineBreakByte(head[0]) || isLineBreakByte(head[1])) {
            return;
        }
        const std::array<char, 2> coordinate{lowered(head[0]), lowered(head[1])};
        if (isPlainCoordinateByte(coordinate[0]) && isPlainCoordinateByte(coordinate[1])) {
            // The usual node, written in one piece.
            const std::array<char, 6> node{';', black ? 'B' : 'W', '[', coordinate[0], coordinate[1], ']'};
            output.append(std::string_view(node.data(), node.size()));
        } else {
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
        const std::size_t lineEnd = lineBreakOfMoveLine(recordText, moveLineAt + head.size());
        if (lineEnd == std::string_view::npos) {
            return;
        }
        moveLineAt = lineEnd + lineBreak.size();
    }
}

}  // namespace ugf2sgf
