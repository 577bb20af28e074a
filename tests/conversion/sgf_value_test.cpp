#include "conversion/sgf_value.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ugf2sgf {
namespace {

TEST(AppendEscapedValue, EscapesSingleByteDelimitersAndKeepsDoubleByteCharactersWhole)
{
    struct Case {
        std::string_view value, expected;
    };
    const Case cases[] = {
        {"Hall A", "Hall A"},
        {"a]b", "a\\]b"},
        {"a\\b", "a\\\\b"},
        {"]]\\", "\\]\\]\\\\"},
        {"\x83\x5c", "\x83\x5c"},          // the second byte of a character is not a backslash
        {"\x81]", "\x81]"},                // nor a closing bracket
        {"\xe0\x5c\x5c", "\xe0\x5c\\\\"},  // after the character, a real backslash
        {"\x9f", "?"},                     // a lead byte that lost its second byte would take the "]"
        {"a\xfc", "a?"},
        {"\x80]\xa0\\\xfd]", "\x80\\]\xa0\\\\\xfd\\]"},  // 0x80, 0xA0-0xDF and 0xFD-0xFF are single bytes
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string output = "PC[";
        appendEscapedValue(output, c.value);
        EXPECT_EQ(output, "PC[" + std::string(c.expected)) << c.value;
    }
}

}  // namespace
}  // namespace ugf2sgf
