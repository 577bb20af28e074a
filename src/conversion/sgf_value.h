#pragma once

#include <string>
#include <string_view>

namespace ugf2sgf {

// Appends a property value or move coordinate so that it cannot end its value early or inject
// properties: a single-byte "]" or "\" is written as "\]" or "\\". A code page 932 lead byte and
// the byte after it are copied together and never escaped, so a character such as 0x83 0x5C
// stays exactly those two bytes. A lead byte that ends the value, which only malformed text holds,
// is written as "?" so that the closing "]" stays a delimiter. Every other byte is copied unchanged.
void appendEscapedValue(std::string& output, std::string_view value);

}  // namespace ugf2sgf
