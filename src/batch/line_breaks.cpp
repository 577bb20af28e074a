#include "batch/line_breaks.h"

#include <algorithm>
#include <cstring>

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
// unit-by-unit walk cannot: walked unit by unit, scripts/bench.sh's 100 MB records come to the
// edge of their target, 4 x cp.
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

// How many lone line breaks the text holds from `from`, a unit boundary, on.
std::size_t loneBreaksFrom(std::string_view text, std::size_t from)
{
    std::size_t count = 0;
    std::size_t at = from;
    while (at < text.size()) {
        if (!startsAnotherUnit(text[at])) {
            ++at;
            continue;
        }
        const std::size_t unitLength = unitLengthAt(text, at);
        if (unitLength == 1 && !isLead(text[at])) {
            ++count;
        }
        at += unitLength;
    }
    return count;
}

// True when the byte at `at`, which is no LF, starts a unit. Every unit that holds a byte of lead
// byte value starts with it, so a run of such bytes right before `at` that follows any other byte
// (or the text's start) is made of whole double-byte characters when its length is even; when it
// is odd, its last byte is a lead byte whose second byte stands at `at`.
bool startsUnitNotLf(const char* text, std::size_t at)
{
    std::size_t leadRun = 0;
    while (leadRun < at && isLead(text[at - leadRun - 1])) {
        ++leadRun;
    }
    return leadRun % 2 == 0;
}

// True when the CR or LF at `at` is a lone line break: a CR that starts a unit without an LF
// after it, or an LF that starts a unit (the LF of a CR LF pair does not).
bool isLoneBreakAt(const char* text, std::size_t textSize, std::size_t at)
{
    if (text[at] == cr) {
        return startsUnitNotLf(text, at) && !(at + 1 < textSize && text[at + 1] == lf);
    }
    if (!startsUnitNotLf(text, at)) {
        return false;  // the second byte of a double-byte character
    }
    return !(at > 0 && text[at - 1] == cr && startsUnitNotLf(text, at - 1));
}

// Makes every lone line break of the text CR LF where it stands, the text growing from textSize
// to finalSize bytes. The bytes are moved from the back, so that none is overwritten before it
// has been moved; those before firstLoneBreak stay where they are. Every byte still to be looked
// at is where it was, since the moved text only ever covers bytes already moved.
void makeLoneBreaksCrLf(char* text, std::size_t textSize, std::size_t firstLoneBreak, std::size_t finalSize)
{
    std::size_t to = finalSize;    // the moved text starts here
    std::size_t end = textSize;    // the bytes still to move end here
    std::size_t at = textSize;     // the bytes from here on have been looked at
    while (to > end && at > firstLoneBreak) {
        --at;
        if ((text[at] != cr && text[at] != lf) || !isLoneBreakAt(text, textSize, at)) {
            continue;
        }
        const std::size_t after = end - (at + 1);
        to -= after;
        std::memmove(text + to, text + at + 1, after);
        to -= 2;
        text[to] = cr;
        text[to + 1] = lf;
        end = at;
    }
}

// The text's size once every line break is CR LF, or nothing when that is longer than sizeLimit.
std::optional<std::size_t> finalSizeOf(std::string_view text, std::size_t firstLoneBreak, std::size_t sizeLimit)
{
    if (text.size() > sizeLimit) {
        return std::nullopt;
    }
    const std::size_t finalSize = text.size() + loneBreaksFrom(text, firstLoneBreak);
    return finalSize <= sizeLimit ? std::optional(finalSize) : std::nullopt;
}

}  // namespace

std::optional<std::size_t> makeRecordTextInPlace(std::span<char> room, std::size_t fileSize, std::size_t sizeLimit)
{
    const TextShape shape = shapeOf(std::string_view(room.data(), fileSize));
    const auto finalSize = finalSizeOf(std::string_view(room.data(), shape.textEnd), shape.firstLoneBreak, sizeLimit);
    if (finalSize) {
        makeLoneBreaksCrLf(room.data(), shape.textEnd, shape.firstLoneBreak, *finalSize);
    }
    return finalSize;
}

std::optional<std::string_view> recordTextOf(std::string_view fileBytes, std::string& normalised, std::size_t sizeLimit)
{
    const TextShape shape = shapeOf(fileBytes);
    const std::string_view text = fileBytes.substr(0, shape.textEnd);
    const auto finalSize = finalSizeOf(text, shape.firstLoneBreak, sizeLimit);
    if (!finalSize || *finalSize == text.size()) {
        return finalSize ? std::optional(text) : std::nullopt;
    }
    normalised.clear();
    normalised.reserve(*finalSize);  // one allocation, however large the text
    normalised.append(text);
    normalised.resize(*finalSize);
    makeLoneBreaksCrLf(normalised.data(), text.size(), shape.firstLoneBreak, *finalSize);
    return std::string_view(normalised);
}

}  // namespace ugf2sgf
