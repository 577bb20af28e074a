#include "conversion/byte_text.h"

#include <string.h>  // memmem: a two-way search, linear in the text even for repetitive patterns

#include <algorithm>

namespace ugf2sgf {
namespace {

constexpr auto npos = std::string_view::npos;

std::size_t findByte(std::string_view text, char byte, std::size_t from)
{
    if (from >= text.size()) {
        return npos;
    }
    const void* hit = ::memchr(text.data() + from, byte, text.size() - from);
    return hit == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

}  // namespace

std::size_t findBytes(std::string_view text, std::string_view pattern, std::size_t from)
{
    if (pattern.empty() || from >= text.size()) {
        return npos;
    }
    const void* hit = ::memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
    if (hit == nullptr) {
        return npos;
    }
    return static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

std::size_t findLineBreak(std::string_view text, std::size_t from)
{
    // memchr has far less start-up cost than a general search, which matters once per move line.
    for (std::size_t cr = findByte(text, '\r', from); cr != npos; cr = findByte(text, '\r', cr + 1)) {
        if (cr + 1 < text.size() && text[cr + 1] == '\n') {
            return cr;
        }
    }
    return npos;
}

void findKeys(std::string_view text, std::span<const std::string_view> keys, std::span<std::size_t> keyAt)
{
    std::ranges::fill(keyAt, npos);
    std::size_t keysLeft = keys.size();
    for (std::size_t equals = findByte(text, '=', 0); equals != npos && keysLeft > 0;
         equals = findByte(text, '=', equals + 1)) {
        const std::size_t keyEnd = equals + 1;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (keyAt[k] == npos && keys[k].size() <= keyEnd
                && text.substr(keyEnd - keys[k].size(), keys[k].size()) == keys[k]) {
                keyAt[k] = keyEnd - keys[k].size();
                --keysLeft;
            }
        }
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
