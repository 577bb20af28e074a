#include "conversion/byte_text.h"

#include <algorithm>
#include <array>

namespace ugf2sgf {
namespace {

constexpr auto npos = std::string_view::npos;

// The bytes that some key has right before its "=". A key that is a bare "=", or keys with more
// such bytes than are kept here, make every "=" a possible key end.
class KeyEnds {
public:
    explicit KeyEnds(std::span<const std::string_view> keys)
    {
        std::size_t count = 0;
        for (const std::string_view key : keys) {
            if (key.size() < 2) {
                anyEquals_ = true;
                continue;
            }
            const auto byte = static_cast<unsigned char>(key[key.size() - 2]);
            const auto kept = bytes_.begin() + static_cast<std::ptrdiff_t>(count);
            if (std::find(bytes_.begin(), kept, byte) != kept) {
                continue;
            }
            if (count == bytes_.size()) {
                anyEquals_ = true;
                continue;
            }
            bytes_[count++] = byte;
        }
        // The unused places repeat a byte already kept, so that every place can be compared.
        std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(count), bytes_.end(), count > 0 ? bytes_[0] : '=');
    }

    // Whether the "=" at `at` (not the text's first byte) may end a key.
    bool endsAt(std::string_view text, std::size_t at) const
    {
        return anyEquals_ || precedesEquals(static_cast<unsigned char>(text[at - 1]));
    }

    // Whether the stretch of blockSize bytes at `at` holds an "=" that may end a key; the byte
    // before it, which must be in the text, is looked at too. Without a branch on the bytes the
    // compiler can test many of them at once, which a byte-by-byte walk cannot: this is what keeps
    // a text crowded with "="s as fast as any other (scripts/bench.sh's "=" record misses its
    // target, 4 x cp, an "=" at a time).
    static constexpr std::size_t blockSize = 64;
    bool mayEndInBlock(std::string_view text, std::size_t at) const
    {
        const auto* block = reinterpret_cast<const unsigned char*>(text.data() + at);
        const auto* previous = reinterpret_cast<const unsigned char*>(text.data() + at - 1);
        unsigned char found = 0;
        for (std::size_t n = 0; n < blockSize; ++n) {
            const bool before = anyEquals_ | precedesEquals(previous[n]);
            found |= static_cast<unsigned char>(before & (block[n] == '='));
        }
        return found != 0;
    }

private:
    bool precedesEquals(unsigned char byte) const
    {
        bool found = false;
        for (const unsigned char end : bytes_) {
            found |= byte == end;
        }
        return found;
    }

    std::array<unsigned char, 8> bytes_{};
    bool anyEquals_ = false;
};

// The next "=" at or after `from` (which is past the text's first byte) that may end a key. A byte
// search skips to the next "=", far faster than anything else where they are rare; from there a
// whole block without a possible key end is passed at once, and only a block with one is walked
// byte by byte.
std::size_t nextKeyEnd(std::string_view text, const KeyEnds& keyEnds, std::size_t from)
{
    std::size_t at = from;
    while (at < text.size()) {
        at = text.find('=', at);
        if (at == npos) {
            return npos;
        }
        if (at + KeyEnds::blockSize <= text.size() && !keyEnds.mayEndInBlock(text, at)) {
            at += KeyEnds::blockSize;
            continue;
        }
        for (const std::size_t stretchEnd = std::min(text.size(), at + KeyEnds::blockSize); at < stretchEnd; ++at) {
            if (text[at] == '=' && keyEnds.endsAt(text, at)) {
                return at;
            }
        }
    }
    return npos;
}

}  // namespace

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
    std::fill(keyAt.begin(), keyAt.end(), npos);
    // Each key ends in its "=": an "=" whose previous byte is no key's byte before its "=" ends no
    // key, and is passed over without a comparison.
    const KeyEnds keyEnds(keys);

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
        equals = nextKeyEnd(text, keyEnds, equals + 1);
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
