#include "conversion/move_list.h"

#include "conversion/byte_text.h"
#include "conversion/sgf_value.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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

// Eight bytes of the text as one number, the first byte lowest.
std::uint64_t eightBytesAt(std::string_view text, std::size_t at)
{
    std::array<unsigned char, 8> bytes{};
    std::memcpy(bytes.data(), text.data() + at, bytes.size());
    std::uint64_t word = 0;
    for (std::size_t n = bytes.size(); n > 0; --n) {
        word = word << 8 | bytes[n - 1];
    }
    return word;
}

// The top bit of every byte of word that equals byte, and no other bit: each byte is tested on
// its own, with no carry from one into the next.
constexpr std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char byte)
{
    constexpr std::uint64_t lowBits = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t difference = word ^ (0x0101010101010101ULL * byte);
    return ~(((difference & lowBits) + lowBits) | difference | lowBits);
}

// The line breaks of the move list, found 64 bytes at a time: the LFs of a block are gathered into
// one mask in a few steps per eight bytes, and each line then takes its LF from the mask, where a
// CR stands before it, with no search call per line: 3 ns a line where a test of eight bytes at a
// time per line took 5.5 ns. The last bytes of the text are left to the general search.
class MoveLineBreaks {
public:
    explicit MoveLineBreaks(std::string_view recordText) : text_(recordText) {}

    // The first CR LF at or after from; from never goes back from one call to the next.
    std::size_t next(std::size_t from)
    {
        for (std::size_t lfFrom = from + 1;; lfFrom = blockEnd_) {
            if (lfFrom >= blockEnd_) {
                if (lfFrom + blockSize > text_.size()) {
                    return findLineBreak(text_, lfFrom - 1);
                }
                blockAt_ = lfFrom;
                blockEnd_ = blockAt_ + blockSize;
                lfs_ = lfsOfBlock(blockAt_);
            }
            for (std::uint64_t lfs = lfs_ & (~std::uint64_t{0} << (lfFrom - blockAt_)); lfs != 0; lfs &= lfs - 1) {
                const std::size_t lf = blockAt_ + static_cast<std::size_t>(std::countr_zero(lfs));
                if (text_[lf - 1] == '\r') {
                    return lf - 1;
                }
            }
        }
    }

private:
    static constexpr std::size_t blockSize = 64;

    // Bit n set where byte at + n is an LF.
    std::uint64_t lfsOfBlock(std::size_t at) const
    {
        std::uint64_t lfs = 0;
        for (std::size_t word = 0; word < blockSize / 8; ++word) {
            // One bit at the bottom of each matching byte, then the eight bits gathered into the top
            // byte by a multiplication whose partial products never overlap.
            const std::uint64_t matches = bytesEqualTo(eightBytesAt(text_, at + 8 * word), '\n') >> 7;
            lfs |= (matches * 0x0102040810204080ULL) >> 56 << (8 * word);
        }
        return lfs;
    }

    std::string_view text_;
    std::size_t blockAt_ = 0;
    std::size_t blockEnd_ = 0;  // none read yet
    std::uint64_t lfs_ = 0;
};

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

// The usual node, ";B[pd]", packed the first byte lowest.
constexpr std::size_t usualNodeSize = 6;

constexpr std::uint64_t usualNode(bool black, char first, char second)
{
    const auto byteAt = [](char byte, std::size_t at) { return std::uint64_t{static_cast<unsigned char>(byte)} << (8 * at); };
    return byteAt(';', 0) | byteAt(black ? 'B' : 'W', 1) | byteAt('[', 2) | byteAt(first, 3) | byteAt(second, 4)
        | byteAt(']', 5);
}

}  // namespace

void appendMoveList(std::string_view recordText, SgfOutput& output)
{
    const std::size_t markerAt = findBytes(recordText, sectionMarker);
    if (markerAt == std::string_view::npos) {
        return;
    }
    MoveLineBreaks lineBreaks(recordText);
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
            // The usual node, written in one piece.
            output.appendPacked(usualNode(black, first, second), usualNodeSize);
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
        const std::size_t lineEnd = lineBreaks.next(moveLineAt + head.size());
        if (lineEnd == std::string_view::npos) {
            return;
        }
        moveLineAt = lineEnd + lineBreak.size();
    }
}

}  // namespace ugf2sgf
