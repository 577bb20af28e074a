/*
 * Tests withControlBytesShown, which writes each byte below 0x20, and 0x7F, as \xHH in capital
 * hex. Every other byte is kept, including bytes from 0x80 up and a backslash inside a double-byte
 * character.
 */
#include "cli/runner_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ugf2sgf {
namespace {

TEST(RunnerText, ShowsEveryControlByteAsHexAndKeepsEveryOtherByte)
{
    struct Case {
        std::string_view text, shown;
    };
    const Case cases[] = {
        {"game.ugf", "game.ugf"},
        {"", ""},
        {std::string_view("a\0b", 3), "a\\x00b"},
        {"\x1b]0;title\x07", "\\x1B]0;title\\x07"},
        {"line\r\nbreak\t\x1f", "line\\x0D\\x0Abreak\\x09\\x1F"},
        {"\x7f", "\\x7F"},
        {" ~\\", " ~\\"},
        // Code page 932 and UTF-8 bytes stay, the backslash of a double-byte character included.
        {"\x95\x5c\x8a\xfa \xef\xbe\x8c", "\x95\x5c\x8a\xfa \xef\xbe\x8c"},
        {"\x80\xff", "\x80\xff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withControlBytesShown(c.text), c.shown) << ::testing::PrintToString(std::string(c.text));
    }
}

}  // namespace
}  // namespace ugf2sgf
