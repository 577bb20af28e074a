#include "conversion/byte_text.h"

#include <algorithm>
#include <array>
#include <functional>

namespace ugf2sgf {
namespace {

constexpr auto npos = std::string_view::npos;

// A byte search for a pattern's first byte is kept while its false starts stay fewer than this
// many, and one for so many bytes passed.
constexpr std::size_t crowdedStarts = 16;
constexpr std::size_t bytesPerFalseStart = 16;

// For each byte, whether some key has it right before its "=".
using KeyEnds = std::array<bool, 256>;

// Where "="s crowd, a search call for each of them costs more than looking at the bytes after it.
constexpr std::size_t nearbyBytes = 16;

// The next "=" at or after from that may end a key: one whose previous byte is some key's byte
// before its "=". The bytes are looked at one by one while "="s come within a few bytes of each
// other, and the search skips ahead over a longer stretch without one.
std::size_t nextKeyEnd(std::string_view text, const KeyEnds& mayEndAKey, std::size_t from)
{
    std::size_t lastEquals = from - 1;
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == '=') {
            if (mayEndAKey[static_cast<unsigned char>(text[at - 1])]) {
                return at;
            }
            lastEquals = at;
        } else if (at - lastEquals > nearbyBytes) {
            const std::size_t found = text.find('=', at);
            if (found == npos) {
                return npos;
            }
            at = found - 1;  // the loop goes on at the "=" found
            lastEquals = at;
        }
    }
    return npos;
}

}  // namespace

std::size_t findBytes(std::string_view text, std::string_view pattern, std::size_t from)
{
    if (pattern.empty() || from >= text.size()) {
        return npos;
    }
    // Most texts hold the pattern's first byte rarely, and a byte search goes from one of them to
    // the next far faster than any other search. Where they crowd, Horspool's search takes over:
    // it looks at each byte of the text at most once per byte of the pattern, so for the short
    // patterns of a record it stays linear in the text, however repetitive.
    std::size_t falseStarts = 0;
    for (std::size_t at = text.find(pattern.front(), from); at != npos; at = text.find(pattern.front(), at + 1)) {
        if (text.substr(at, pattern.size()) == pattern) {
            return at;
        }
        if (++falseStarts > crowdedStarts + (at - from) / bytesPerFalseStart) {
            const std::boyer_moore_horspool_searcher searcher(pattern.begin(), pattern.end());
            const auto hit = std::search(text.begin() + static_cast<std::ptrdiff_t>(at + 1), text.end(), searcher);
            return hit == text.end() ? npos : static_cast<std::size_t>(hit - text.begin());
        }
    }
    return npos;
}

std::size_t findLineBreak(std::string_view text, std::size_t from)
{
    for (std::size_t cr = text.find('\r', from); cr != npos; cr = text.find('\r', cr + 1)) {
        if (cr + 1 < text.size() && text[cr + 1] == '\n') {
            return cr;
        }
    }
    return npos;
}

void findKeys(std::string_view text, std::span<const std::string_view> keys, std::span<std::size_t> keyAt)
{
    std::ranges::fill(keyAt, npos);
    // Each key ends in its "=": an "=" whose previous byte is no key's byte before its "=" ends no
    // key, and is passed over without a comparison.
    KeyEnds mayEndAKey{};
    bool bareEqualsIsAKey = false;
    for (const std::string_view key : keys) {
        if (key.size() >= 2) {
            mayEndAKey[static_cast<unsigned char>(key[key.size() - 2])] = true;
        } else {
            bareEqualsIsAKey = true;
        }
    }
    if (bareEqualsIsAKey) {
        mayEndAKey.fill(true);
    }

    std::size_t keysLeft = keys.size();
    std::size_t equals = text.find('=');
    while (equals != npos && keysLeft > 0) {
        const std::size_t keyEnd = equals + 1;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (keyAt[k] == npos && keys[k].size() <= keyEnd
                && text.substr(keyEnd - keys[k].size(), keys[k].size()) == keys[k]) {
                keyAt[k] = keyEnd - keys[k].size();
                --keysLeft;
            }
        }
        equals = nextKeyEnd(text, mayEndAKey, equals + 1);
    }
}

std::optional<std::string_view> valueAfterKey(std::string_view recordText, std::size_t keyAt, std::size_t keyLength)
{
    if (keyAt == npos) {
        return std::nullopt;
    }
    const std::size_t valueAt = keyAt + keyLength;
    const std::size_t lineEnd = findLineBreak(recordText, valueAt);
    if (lineEnd == npos || lineEnd == valueAt) {
        return std::nullopt;
    }
    return recordText.substr(valueAt, lineEnd - valueAt);
}

}  // namespace ugf2sgf
