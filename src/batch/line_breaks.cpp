#include "batch/line_breaks.h"

#include <algorithm>
#include <cstring>

#include "conversion/code_page_932.h"
#include "platform/large_buffer.h"

namespace ugf2sgf {
namespace {

constexpr char cr = '\r';
constexpr char lf = '\n';

// Length of the unit that starts at `at`: a double-byte character or a CR LF pair is 2 bytes,
// anything else 1 (a lead byte that ends the text stands alone).
std::size_t unitLength(const std::string& text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    const bool hasNext = at + 1 < text.size();
    if (hasNext && (isLeadByte(byte) || (byte == cr && text[at + 1] == lf))) {
        return 2;
    }
    return 1;
}

bool isLoneBreak(const std::string& text, std::size_t at, std::size_t length)
{
    return length == 1 && (text[at] == cr || text[at] == lf);
}

constexpr std::size_t blockSize = 64;

// True when the block that starts at `at`, a unit boundary, holds single-byte characters only and
// no lone line break: every CR in it has an LF right after it and every LF a CR right before it.
// It looks at the byte after the block too, so at + blockSize must be inside the text. Without a
// branch on the bytes the compiler can test many bytes at once, which the unit-by-unit walk cannot.
bool isPlainCrLfBlock(const std::string& text, std::size_t at)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data() + at);
    unsigned highBits = 0;
    unsigned unpaired = 0;
    for (std::size_t n = 0; n < blockSize; ++n) {
        highBits |= bytes[n];
        unpaired |= static_cast<unsigned>(bytes[n] == cr) ^ static_cast<unsigned>(bytes[n + 1] == lf);
    }
    return (highBits & 0x80U) == 0 && unpaired == 0 && bytes[0] != lf;
}

// Offset of the first lone CR or LF, or the text's size when every line break is CR LF already.
// Records are mostly single-byte text, so whole blocks are passed at once and only a block with a
// lead byte or a lone line break in it is walked unit by unit.
std::size_t firstLoneBreak(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        if (at + blockSize < text.size() && isPlainCrLfBlock(text, at)) {
            at += blockSize;
            if (text[at - 1] == cr) {
                ++at;  // the LF of a pair that straddles the block's end
            }
            continue;
        }
        const std::size_t stretchEnd = std::min(text.size(), at + blockSize);
        while (at < stretchEnd) {
            const std::size_t length = unitLength(text, at);
            if (isLoneBreak(text, at, length)) {
                return at;
            }
            at += length;
        }
    }
    return text.size();
}

}  // namespace

std::string withCrLfLineBreaks(std::string text)
{
    if (const void* zero = std::memchr(text.data(), '\0', text.size())) {
        text.resize(static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()));
    }

    std::size_t at = firstLoneBreak(text);
    if (at >= text.size()) {
        return text;
    }

    std::string normalised;
    platform::reserveLargeBuffer(normalised, text.size() + text.size() / 8 + 2);
    normalised.append(text, 0, at);
    while (at < text.size()) {
        const std::size_t length = unitLength(text, at);
        if (isLoneBreak(text, at, length)) {
            normalised += "\r\n";
        } else {
            normalised.append(text, at, length);
        }
        at += length;
    }
    return normalised;
}

}  // namespace ugf2sgf
