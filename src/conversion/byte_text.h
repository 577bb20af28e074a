#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// Byte-wise text rules shared by every conversion step: records are plain bytes, matched exactly.
namespace ugf2sgf {

// Offset of the first CR LF in text at or after from, or npos.
std::size_t findLineBreak(std::string_view text, std::size_t from);

// Offsets of the first occurrences of several keys, each written with its "=" and holding no
// other "=", or npos for a key that does not occur. Every occurrence of such a key ends at an
// "=", so one pass over the "="s of the text finds them all, however many keys there are; only an
// "=" after a byte that some key has before its "=" is compared with the keys.
void findKeys(std::string_view text, std::span<const std::string_view> keys, std::span<std::size_t> keyAt);

// The value of a key that starts at keyAt (npos: the key is absent): the bytes between the key
// and the next CR LF. A key that is absent, that no CR LF follows, or that CR LF follows directly
// has no value, so a value is never empty.
std::optional<std::string_view> valueAfterKey(std::string_view recordText, std::size_t keyAt, std::size_t keyLength);

// The byte lowered if it is an ASCII capital A-Z; any other byte, 0x80 and above included, as it is.
constexpr char asciiLower(char byte)
{
    return (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : byte;
}

}  // namespace ugf2sgf
