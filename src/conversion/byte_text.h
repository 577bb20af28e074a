#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Byte-wise text rules shared by every conversion step: records are plain bytes, matched exactly.
namespace ugf2sgf {

// Offset of the first occurrence of pattern in text at or after from, or npos.
// An empty pattern never matches, so a search can never stall on one.
std::size_t findBytes(std::string_view text, std::string_view pattern, std::size_t from = 0);

// The value of a key written with its "=", such as "Place=": the bytes between the key's first
// occurrence anywhere in the record and the next CR LF. A key that is absent, that no CR LF
// follows, or that CR LF follows directly has no value, so a value is never empty.
std::optional<std::string_view> valueOfKey(std::string_view recordText, std::string_view key);

}  // namespace ugf2sgf
