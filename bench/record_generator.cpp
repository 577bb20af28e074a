/*
 * Builds benchmark records as byte strings: a full record with every header key and a given number
 * of move lines, and records filled with move lines to an exact byte count, either after "[Data]",
 * without any marker, or with escaped coordinates. Each builder starts its own Coordinates from
 * the same fixed state, so one call with the same argument gives the same bytes every run.
 */
#include "record_generator.h"

#include <cstdint>
#include <string_view>

namespace ugf2sgf::bench {
namespace {

constexpr std::string_view dataMarker = "[Data]\r\n";

// A small linear congruential sequence: coordinates that look like a game and cost nothing.
class Coordinates {
public:
    char next()
    {
        state_ = state_ * 1103515245U + 12345U;
        // Takes the upper bits of the new state; % 19 keeps the letter within 'A' to 'S'.
        return static_cast<char>('A' + (state_ >> 16) % 19);
    }

private:
    std::uint32_t state_ = 20240601U;
};

// "PD,B12,37" CR LF: coordinate, colour and move number, seconds spent.
void appendMoveLine(std::string& text, Coordinates& coordinates, std::size_t number)
{
    text += coordinates.next();
    text += coordinates.next();
    // Odd numbers are Black and even ones White; move 3 gives e.g. "PD,B3,21" CR LF, since 3 * 7 %
    // 60 = 21.
    text += number % 2 == 1 ? ",B" : ",W";
    text += std::to_string(number);
    text += ',';
    text += std::to_string(number * 7 % 60);
    text += "\r\n";
}

std::string moveLinesFilling(std::string text, std::size_t byteCount)
{
    // A move line is at most 29 bytes (a 20-digit number), so the line that runs past byteCount
    // still fits in this one reservation.
    text.reserve(byteCount + 32);
    Coordinates coordinates;
    for (std::size_t number = 1; text.size() < byteCount; ++number) {
        appendMoveLine(text, coordinates, number);
    }
    // Cuts the last line short; if byteCount is below the starting text, such as 5 against the 8
    // bytes of "[Data]" CR LF, the loop never runs and the marker itself is cut.
    text.resize(byteCount);
    return text;
}

}  // namespace

std::string fullRecord(std::size_t moves)
{
    // Names in code page 932: the title is 本因坊リーグ, the place 日本棋院, the players 山田太郎
    // and 鈴木一郎.
    std::string text =
        "[Header]\r\n"
        "Lang=JP\r\n"
        "Title=\x96\x7B\x88\xF6\x96\x56\x83\x8A\x81\x5B\x83\x4F,Round 3,\r\n"
        "Place=\x93\xFA\x96\x7B\x8A\xFB\x89\x40 Tokyo\r\n"
        "Date=2026/06/03,Wednesday\r\n"
        "PlayerB=\x8E\x52\x93\x63\x91\xBE\x98\x59,9d,0,\r\n"
        "PlayerW=\x97\xE9\x96\xD8\x88\xEA\x98\x59,8d,0,\r\n"
        "Size=19\r\n"
        "Hdcp=0,6.50\r\n"
        "Winner=W,3.50\r\n"
        "Moves=" + std::to_string(moves) + ",1,1\r\n"
        "[Remote]\r\n"
        "[Files]\r\n";
    text += dataMarker;
    Coordinates coordinates;
    for (std::size_t number = 1; number <= moves; ++number) {
        appendMoveLine(text, coordinates, number);
    }
    return text;
}

std::string recordOfMoves(std::size_t byteCount)
{
    return moveLinesFilling(std::string(dataMarker), byteCount);
}

std::string recordOfEscapedMoves(std::size_t byteCount)
{
    std::string text(dataMarker);
    text.reserve(byteCount + 32);
    // Each line is the three bytes ']', '\\', ',' and then the colour, the number and ",0" CR LF:
    // move 1 gives 9 bytes.
    for (std::size_t number = 1; text.size() < byteCount; ++number) {
        text += "]\\,";
        text += number % 2 == 1 ? 'B' : 'W';
        text += std::to_string(number);
        text += ",0\r\n";
    }
    text.resize(byteCount);
    return text;
}

std::string recordWithoutKeys(std::size_t byteCount)
{
    // Starts empty, so the text holds neither the marker nor any key.
    return moveLinesFilling({}, byteCount);
}

}  // namespace ugf2sgf::bench
