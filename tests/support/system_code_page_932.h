#pragma once

#include <optional>
#include <string>
#include <string_view>

// The system's own conversion of code page 932 (the C library's iconv; MultiByteToWideChar on
// Windows), the reference that the conversion's table is made from and held against.
namespace ugf2sgf::testing {

// The UTF-8 of one character of one or two bytes as the system converts it; nothing when the
// system refuses it or makes more than one character of it.
std::optional<std::string> systemUtf8OfCharacter(std::string_view character);

// The whole text cut into characters as records are cut (a lead byte and the byte after it are
// one character), each converted by the system: a character it refuses, the single bytes that
// code page 932 leaves undefined (0x80, 0xA0, 0xFD-0xFF) and a lead byte that ends the text each
// become U+FFFD.
std::string systemCodePage932ToUtf8(std::string_view text);

}  // namespace ugf2sgf::testing
