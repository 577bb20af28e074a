#include "batch/line_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ugf2sgf {
namespace {

using namespace std::string_view_literals;

TEST(WithCrLfLineBreaks, MakesEveryLineBreakCrLf)
{
    struct Case {
        std::string_view fileText, recordText;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", "a\r\nb\r\n"},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\rb\r", "a\r\nb\r\n"},
        {"a\n\rb", "a\r\n\r\nb"},          // LF CR is two line breaks
        {"\r\r\n\n", "\r\n\r\n\r\n"},
        {"", ""},
        {"\x83\n\n", "\x83\n\r\n"},         // a lead byte keeps its second byte, even a line-break byte
        {"\x83\r\n", "\x83\r\r\n"},         // ... so the LF after it stands alone
        {"\xe0\x5c\r\n\xfc\x40", "\xe0\x5c\r\n\xfc\x40"},
        {"\xa0\n\xfd\n", "\xa0\r\n\xfd\r\n"},  // half-width katakana and 0xFD are single bytes
        {"ab\x81", "ab\x81"},               // a lead byte that ends the text
        {"a\nb\0c\nd"sv, "a\r\nb"},         // the text ends at its first zero byte
        {"\0\n"sv, ""},
        {"\x81\0\n"sv, "\x81"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(withCrLfLineBreaks(std::string(c.fileText)), c.recordText) << c.fileText;
    }
}

TEST(WithCrLfLineBreaks, KeepsATextThatNeedsNoChangeWithoutCopyingIt)
{
    std::string fileText(1000, 'x');
    fileText += "\r\n";
    const char* bytes = fileText.data();
    const std::string recordText = withCrLfLineBreaks(std::move(fileText));
    EXPECT_EQ(recordText.data(), bytes);
}

}  // namespace
}  // namespace ugf2sgf
