#include "conversion/move_list.h"

#include "conversion/byte_text.h"
#include "conversion/convert_record.h"
#include "conversion/sgf_value.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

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

// Where a walk over the move lines starts: the line, the colour its node takes unless the line
// names one, and the nodes already on the output line.
struct WalkStart {
    std::size_t lineAt;
    bool black;
    std::size_t nodesOnLine;
};

// Appends a node for each move line from start on, until the list ends or the walk comes to the
// line at stopAt (npos: none); true when it came there.
bool appendMoveLines(std::string_view recordText, WalkStart start, std::size_t stopAt, SgfOutput& output)
{
    MoveLineBreaks lineBreaks(recordText);
    bool black = start.black;
    std::size_t nodesOnLine = start.nodesOnLine;
    // The walk keeps only the offset of the current move line, so every byte is looked at a
    // bounded number of times however long the list is.
    std::size_t moveLineAt = start.lineAt;
    while (moveLineAt != stopAt) {
        // The first comma of the rest of the record must be the third byte of this line; checking
        // the first three bytes answers that without scanning ahead for a comma further on.
        const std::string_view head = recordText.substr(moveLineAt, 3);
        if (head.size() < 3 || head[2] != ',') {
            return false;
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
                return false;
            }
            // A line break inside a value would make the node a pass or the file unreadable.
            if (isLineBreakByte(head[0]) || isLineBreakByte(head[1])) {
                return false;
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
            return false;
        }
        moveLineAt = lineEnd + lineBreak.size();
    }
    return true;
}

// Of the lines after the middle of the list, the first this many are tried as the later half's
// first line.
constexpr std::size_t laterHalfTries = 64;

// Where the later half of a long list starts: the line after a CR LF past the middle, whose line
// before it names its colour, so that the later half's colours do not depend on the earlier half.
// A walk that gets past a move line never meets a CR LF before that line's end (the coordinate
// and the comma hold none), so every CR LF it passes ends a move line; and so the line before a
// CR LF starts right after the CR LF before it.
std::optional<WalkStart> laterHalfOf(std::string_view recordText, std::size_t listAt)
{
    if (recordText.size() - listAt < longRecordText) {
        return std::nullopt;
    }
    // The middle: an earlier half of 45 % or 55 % of the list took longer for a record of 100 MB.
    std::size_t from = listAt + (recordText.size() - listAt) / 2;
    for (std::size_t tries = 0; tries < laterHalfTries; ++tries) {
        const std::size_t lineEnd = findLineBreak(recordText, from);
        if (lineEnd == std::string_view::npos || lineEnd + lineBreak.size() >= recordText.size()) {
            return std::nullopt;
        }
        // The line this CR LF ends starts after the CR LF before it, or where the list starts.
        const std::size_t lineBreakBefore = recordText.rfind(lineBreak, lineEnd - lineBreak.size());
        const bool firstLine = lineBreakBefore == std::string_view::npos || lineBreakBefore < listAt;
        const std::size_t lineAt = firstLine ? listAt : lineBreakBefore + lineBreak.size();
        const std::size_t colourAt = lineAt + 3;
        if (colourAt < lineEnd && (recordText[colourAt] == 'B' || recordText[colourAt] == 'W')) {
            return WalkStart{lineEnd + lineBreak.size(), recordText[colourAt] == 'W', 0};
        }
        from = lineEnd + lineBreak.size();
    }
    return std::nullopt;
}

// The CR LF pairs of a stretch of text. Each block of 64 bytes is counted with no branch on the
// bytes, which the compiler turns into tests of many bytes at once: 4 ms for 50 MB, where a
// byte-by-byte test with a branch took 43 ms.
std::size_t countLineBreaks(std::string_view stretch)
{
    constexpr std::size_t blockSize = 64;
    const auto* bytes = reinterpret_cast<const unsigned char*>(stretch.data());
    const auto isPair = [bytes](std::size_t at) {
        return static_cast<unsigned>(bytes[at] == '\r') & static_cast<unsigned>(bytes[at + 1] == '\n');
    };
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + blockSize < stretch.size(); at += blockSize) {
        unsigned inBlock = 0;
        for (std::size_t n = 0; n < blockSize; ++n) {
            inBlock += isPair(at + n);
        }
        count += inBlock;
    }
    for (; at + 1 < stretch.size(); ++at) {
        count += isPair(at);
    }
    return count;
}

}  // namespace

MoveList::MoveList(std::string_view recordText, SgfOutput& output) : recordText_(recordText), output_(output)
{
    const std::size_t markerAt = findBytes(recordText, sectionMarker);
    if (markerAt == std::string_view::npos) {
        return;
    }
    listAt_ = markerAt + sectionMarker.size();
    const auto laterHalf = laterHalfOf(recordText, listAt_);
    if (!laterHalf) {
        return;
    }
    laterHalf_ = LaterHalf{laterHalf->lineAt, laterHalf->black};
    laterPart_ = output.startLaterPart();
    if (!laterPart_) {
        laterHalf_.reset();
        return;
    }
    try {
        laterHalfMade_ = std::async(std::launch::async, [this, listOffset = listOffset_.get_future()]() mutable {
            appendLaterHalf(std::move(listOffset));
        });
    } catch (const std::system_error&) {
        // No thread to be had: the list is made in order.
        laterHalf_.reset();
        laterPart_.reset();
    }
}

MoveList::~MoveList()
{
    // A list never appended leaves the later half's thread nothing to wait for.
    if (laterHalfMade_.valid() && !listOffsetGiven_) {
        listOffset_.set_value(std::nullopt);
    }
}

void MoveList::appendLaterHalf(std::future<std::optional<std::size_t>> listOffset)
{
    // Every CR LF of the earlier half ends a move line, so they count its nodes (when the walk
    // gets through it, the only case in which the later half is used).
    const std::size_t nodesBefore = countLineBreaks(recordText_.substr(listAt_, laterHalf_->lineAt - listAt_));
    // Nodes are mostly usual ones, so the later half most likely starts where that many of them end.
    if (const std::optional<std::size_t> listStart = listOffset.get()) {
        laterPart_->expectAt(*listStart + nodesBefore * usualNodeSize + nodesBefore / nodesPerLine * lineBreak.size());
    }
    const WalkStart start{laterHalf_->lineAt, laterHalf_->black, nodesBefore % nodesPerLine};
    SgfOutput laterOutput(*laterPart_);
    appendMoveLines(recordText_, start, std::string_view::npos, laterOutput);
    laterOutput.finish();
}

void MoveList::append()
{
    if (listAt_ == std::string_view::npos) {
        return;
    }
    const WalkStart start{listAt_, true, 0};
    if (!laterHalf_) {
        appendMoveLines(recordText_, start, std::string_view::npos, output_);
        return;
    }
    listOffset_.set_value(output_.size());
    listOffsetGiven_ = true;
    const bool cameToLaterHalf = appendMoveLines(recordText_, start, laterHalf_->lineAt, output_);
    laterHalfMade_.get();
    // A list that ends in its earlier half has no later half: the text made for it is dropped.
    if (cameToLaterHalf) {
        output_.appendLaterPart(*laterPart_);
    }
}

void appendMoveList(std::string_view recordText, SgfOutput& output)
{
    MoveList(recordText, output).append();
}

}  // namespace ugf2sgf
