#include "batch/line_breaks.h"

#include <algorithm>

#include "conversion/code_page_932.h"

namespace ugf2sgf {
namespace {

constexpr char cr = '\r';
constexpr char lf = '\n';

bool isLead(char byte)
{
    return isLeadByte(static_cast<unsigned char>(byte));
}

// Where the record text ends (the first zero byte, or the end of the bytes) and where its first
// lone CR or LF stands (textEnd when it has none).
struct TextShape {
    std::size_t textEnd;
    std::size_t firstLoneBreak;
};

constexpr std::size_t blockSize = 64;

// True when the block that starts at `at`, a unit boundary, holds single-byte characters only,
// no zero byte and no lone line break: every CR in it has an LF right after it and every LF a CR
// right before it. It looks at the byte after the block too, so at + blockSize must be inside the
// bytes. Without a branch on the bytes the compiler can test many of them at once, which the
// unit-by-unit walk cannot.
bool isPlainCrLfBlock(std::string_view bytes, std::size_t at)
{
    const auto* block = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    unsigned char highBits = 0;
    unsigned char zeros = 0;
    unsigned char unpaired = 0;
    for (std::size_t n = 0; n < blockSize; ++n) {
        highBits |= block[n];
        zeros |= static_cast<unsigned char>(block[n] == 0);
        unpaired |= static_cast<unsigned char>((block[n] == cr) != (block[n + 1] == lf));
    }
    return (highBits & 0x80U) == 0 && zeros == 0 && unpaired == 0 && block[0] != lf;
}

// Records are mostly single-byte text with CR LF line breaks, so whole blocks are passed at once
// and only a block with a lead byte, a zero byte or a lone line break in it is walked unit by
// unit: a double-byte character or a CR LF pair is one unit of 2 bytes, anything else 1.
TextShape shapeOf(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (at + blockSize < bytes.size() && isPlainCrLfBlock(bytes, at)) {
            at += blockSize;
            if (bytes[at - 1] == cr) {
                ++at;  // the LF of a pair that straddles the block's end
            }
            continue;
        }
        const std::size_t stretchEnd = std::min(bytes.size(), at + blockSize);
        while (at < stretchEnd) {
            const char byte = bytes[at];
            const bool hasNext = at + 1 < bytes.size();
            if (byte == '\0') {
                return {at, at};
            }
            if (hasNext && bytes[at + 1] == '\0' && isLead(byte)) {
                return {at + 1, at + 1};  // the lead byte ends the text
            }
            if (hasNext && (isLead(byte) || (byte == cr && bytes[at + 1] == lf))) {
                at += 2;
            } else if (byte == cr || byte == lf) {
                return {std::min(bytes.find('\0', at), bytes.size()), at};
            } else {
                ++at;
            }
        }
    }
    return {bytes.size(), bytes.size()};
}

// Length of the unit that starts at `at`: a double-byte character or a CR LF pair is 2 bytes,
// anything else 1 (a lead byte that ends the text stands alone).
std::size_t unitLengthAt(std::string_view text, std::size_t at)
{
    const bool hasNext = at + 1 < text.size();
    return hasNext && (isLead(text[at]) || (text[at] == cr && text[at + 1] == lf)) ? 2 : 1;
}

// A byte that starts a unit other than a single-byte character: a lead byte or a line break.
bool startsAnotherUnit(char byte)
{
    return byte == cr || byte == lf || isLead(byte);
}

}  // namespace

std::optional<std::string_view> recordTextOf(std::string_view fileBytes, std::string& normalised, std::size_t sizeLimit)
{
    const TextShape shape = shapeOf(fileBytes);
    const std::string_view text = fileBytes.substr(0, shape.textEnd);
    if (text.size() > sizeLimit) {
        return std::nullopt;
    }
    if (shape.firstLoneBreak == text.size()) {
        return text;
    }

    normalised.clear();
    // Room for every byte to become two, within the limit: the text is never moved while it is
    // made, and pages of the room that it does not fill are never touched.
    normalised.reserve(std::min(2 * text.size(), sizeLimit));
    normalised.append(text, 0, shape.firstLoneBreak);
    std::size_t at = shape.firstLoneBreak;
    while (at < text.size()) {
        // A run of single-byte characters, then the unit that ends it: a double-byte character, a
        // CR LF pair, a lone line break (made CR LF), or a lead byte that ends the text.
        std::size_t unitAt = at;
        while (unitAt < text.size() && !startsAnotherUnit(text[unitAt])) {
            ++unitAt;
        }
        const std::size_t unitLength = unitAt == text.size() ? 0 : unitLengthAt(text, unitAt);
        const bool loneBreak = unitLength == 1 && !isLead(text[unitAt]);
        const std::string_view kept = text.substr(at, unitAt - at + (loneBreak ? 0 : unitLength));
        if (normalised.size() + kept.size() + (loneBreak ? 2 : 0) > sizeLimit) {
            return std::nullopt;
        }
        normalised += kept;
        if (loneBreak) {
            normalised += "\r\n";
        }
        at = unitAt + unitLength;
    }
    return std::string_view(normalised);
}

}  // namespace ugf2sgf
