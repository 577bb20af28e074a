#pragma once

#include <string>
#include <string_view>

// The text operations of the literal conversions that the tests check the real ones against:
// 1-based positions, clipped substrings and fresh copies, written the plain way. They never call
// the code under test.
namespace ugf2sgf::testing {

using Position = long long;

Position lengthOf(const std::string& text);

// 1-based position of the first occurrence of pattern in text, or 0; an empty pattern never
// occurs. A naive scan on purpose.
Position positionOf(std::string_view pattern, std::string_view text);

// The count bytes from the 1-based start, clipped to the text; never fails.
std::string substring(const std::string& text, Position start, Position count);

// The bytes from the 1-based start to the end, clipped to the text: a view, not a copy, so that a
// walk that takes the rest of the text at every line stays linear.
std::string_view rest(std::string_view text, Position start);

// The first byte of a code page 932 double-byte character.
bool isLeadByte(unsigned char byte);

// An SGF value with its delimiters escaped: a lead byte is copied with the byte after it, a lead
// byte that ends the value becomes "?", and every other "]" and "\" gets a backslash.
std::string escaped(const std::string& value);

}  // namespace ugf2sgf::testing
