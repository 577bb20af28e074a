#include "conversion/move_list_oracle.h"

namespace ugf2sgf::testing {

namespace {

using Position = long long;

// 1-based position of the first occurrence, 0 when there is none.
Position positionOf(const std::string& text, const std::string& pattern)
{
    if (pattern.empty() || text.empty() || pattern.size() > text.size()) {
        return 0;
    }
    const std::size_t at = text.find(pattern);
    return at == std::string::npos ? 0 : static_cast<Position>(at) + 1;
}

Position lengthOf(const std::string& text)
{
    return static_cast<Position>(text.size());
}

// The count bytes from the 1-based start, clipped to the text; never fails.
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

// A two-byte coordinate that opens with a code page 932 lead byte is one character and is
// copied whole; a lead byte in second place has lost its own second byte; otherwise each "]" and "\" gets a backslash.
std::string escaped(const std::string& coordinate)
{
    const auto first = static_cast<unsigned char>(coordinate[0]);
    const auto isLead = [](unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); };
    if (isLead(first)) {
        return coordinate;
    }
    std::string kept = coordinate;
    if (isLead(static_cast<unsigned char>(kept[1]))) {
        kept[1] = '?';  // a lead byte without its second byte would take the closing bracket
    }
    std::string result;
    for (const char byte : kept) {
        if (byte == ']' || byte == '\\') {
            result += '\\';
        }
        result += byte;
    }
    return result;
}

}  // namespace

LiteralMoveList literalMoveList(const std::string& recordText)
{
    LiteralMoveList list;
    const Position recordLength = lengthOf(recordText);

    // 1. The marker.
    const Position p = positionOf(recordText, "[Data]\r\n");
    if (p == 0) {
        return list;
    }
    // 2. Every byte after the marker.
    std::string remaining = substring(recordText, p + 8, recordLength - p - 7);
    // 3.
    bool black = true;
    int lineCounter = 0;
    while (true) {
        // 4. The first comma anywhere in the remaining text must be its third byte.
        if (positionOf(remaining, ",") != 3) {
            break;
        }
        // 5.
        ++lineCounter;
        // 6.
        const std::string coordinate = lowerCase(substring(remaining, 1, 2));
        if (holdsLineBreakByte(coordinate)) {
            list.endedAtLineBreakCoordinate = true;
            break;
        }
        // 7. The colour: byte 4, right after the comma, when it is "B" or "W"; otherwise the
        // colour as step 3 or the flip of step 10 left it, the opposite of the previous node's.
        const std::string colourByte = substring(remaining, 4, 1);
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
        const Position e = positionOf(remaining, "\r\n");
        if (e < 2) {
            break;
        }
        // 12.
        remaining = substring(remaining, e + 2, lengthOf(remaining) - e - 1);
    }
    return list;
}

}  // namespace ugf2sgf::testing
