#include "conversion/move_list_oracle.h"

#include "conversion/literal_text.h"

#include <algorithm>

namespace ugf2sgf::testing {

namespace {

std::string lowerCase(std::string text)
{
    for (char& byte : text) {
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<char>(byte + ('a' - 'A'));
        }
    }
    return text;
}

bool holdsLineBreakByte(const std::string& text)
{
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

LiteralMoveList literalMoveList(const std::string& recordText)
{
    LiteralMoveList list;

    // 1. The marker.
    const Position p = positionOf("[Data]\r\n", recordText);
    if (p == 0) {
        return list;
    }
    // 2. Every byte after the marker.
    std::string_view remaining = rest(recordText, p + 8);
    // 3.
    bool black = true;
    int lineCounter = 0;
    while (true) {
        // 4. The first comma anywhere in the remaining text must be its third byte.
        if (positionOf(",", remaining) != 3) {
            break;
        }
        // 5.
        ++lineCounter;
        // 6.
        const std::string coordinate = lowerCase(std::string(remaining.substr(0, 2)));
        if (holdsLineBreakByte(coordinate)) {
            list.endedAtLineBreakCoordinate = true;
            break;
        }
        // 7. The colour: byte 4, right after the comma, when it is "B" or "W"; otherwise the
        // colour as step 3 or the flip of step 10 left it, the opposite of the previous node's.
        const std::string_view colourByte = remaining.substr(std::min<std::size_t>(3, remaining.size()), 1);
        if (colourByte == "B") {
            black = true;
        } else if (colourByte == "W") {
            black = false;
        }
        list.colours += black ? 'B' : 'W';
        // 8.
        list.nodes += black ? ";B[" : ";W[";
        list.nodes += escaped(coordinate);
        list.nodes += "]";
        // 9.
        if (lineCounter == 10) {
            list.nodes += "\r\n";
            lineCounter = 0;
        }
        // 10.
        black = !black;
        // 11.
        const Position e = positionOf("\r\n", remaining);
        if (e < 2) {
            break;
        }
        // 12.
        remaining = rest(remaining, e + 2);
    }
    return list;
}

}  // namespace ugf2sgf::testing
