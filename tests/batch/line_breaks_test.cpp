#include "batch/line_breaks.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace ugf2sgf {
namespace {

using namespace std::string_view_literals;

std::string recordText(std::string_view fileText)
{
    std::string normalised;
    const auto text = recordTextOf(fileText, normalised, std::numeric_limits<std::size_t>::max());
    return text ? std::string(*text) : "(refused)";
}

TEST(RecordTextOf, MakesEveryLineBreakCrLf)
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
        EXPECT_EQ(recordText(c.fileText), c.recordText) << ::testing::PrintToString(c.fileText);
    }
}

// Long single-byte stretches are passed in blocks: the same rules must hold wherever a line break
// or a lead byte falls, at a block's edge or on either side of it.
TEST(RecordTextOf, HoldsItsRulesAtEveryOffsetOfALongText)
{
    struct Case {
        std::string_view middle, madeCrLf;
    };
    const Case cases[] = {
        {"\r\n", "\r\n"},
        {"\n", "\r\n"},
        {"\r", "\r\n"},
        {"\n\r", "\r\n\r\n"},
        {"\r\r\n", "\r\n\r\n"},
        {"\x83\n", "\x83\n"},
        {"\x83\r\n", "\x83\r\r\n"},
        {"\x83\x83\n", "\x83\x83\r\n"},
        {"\xa0\n", "\xa0\r\n"},
    };
    // Lines of 65 bytes put a CR LF across the edge of every 64-byte block; the offsets never cut
    // a CR LF in two.
    std::string lines;
    for (int n = 0; n < 6; ++n) {
        lines += std::string(63, static_cast<char>('a' + n)) + "\r\n";
    }
    for (const auto& c : cases) {
        for (const std::size_t offset : {0, 1, 62, 63, 65, 66, 127, 128, 130, 200}) {
            const std::string before = lines.substr(0, offset);
            const std::string after = lines.substr(offset) + lines;
            EXPECT_EQ(recordText(before + std::string(c.middle) + after), before + std::string(c.madeCrLf) + after)
                << "offset " << offset << ", middle " << ::testing::PrintToString(c.middle);
        }
    }
    // The text ends at its first zero byte wherever it stands, after a lead byte too.
    for (const std::size_t offset : {0, 1, 62, 63, 65, 66, 127, 128, 130, 200}) {
        const std::string before = lines.substr(0, offset);
        EXPECT_EQ(recordText(before + std::string("\0\n", 2) + lines), before) << "offset " << offset;
        EXPECT_EQ(recordText(before + std::string("\x83\0", 2) + lines), before + "\x83") << "offset " << offset;
    }
}

TEST(RecordTextOf, KeepsATextThatNeedsNoChangeWithoutCopyingIt)
{
    std::string fileText(1000, 'x');
    fileText += "\r\n";
    std::string normalised;
    const auto text = recordTextOf(fileText, normalised, fileText.size());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->data(), fileText.data());
    EXPECT_EQ(text->size(), fileText.size());
    EXPECT_TRUE(normalised.empty());

    fileText[500] = '\0';  // cut, but still not copied
    const auto cut = recordTextOf(fileText, normalised, fileText.size());
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->data(), fileText.data());
    EXPECT_EQ(cut->size(), 500u);
}

// The limit holds for the text as made: a text refused is not made past it.
TEST(RecordTextOf, RefusesATextLongerThanTheLimitOnceItsLineBreaksAreCrLf)
{
    struct Case {
        std::string_view fileText;
        std::size_t sizeLimit;
        std::optional<std::string_view> recordText;
    };
    const Case cases[] = {
        {"ab\r\n", 4, "ab\r\n"},
        {"ab\r\n", 3, std::nullopt},
        {"ab\r\n\0xyz"sv, 4, "ab\r\n"},  // only the text up to the zero byte counts
        {"\n\n", 4, "\r\n\r\n"},
        {"\n\n", 3, std::nullopt},
        {"a\nb", 3, std::nullopt},
        {"a\nb", 4, "a\r\nb"},
    };
    for (const auto& c : cases) {
        std::string normalised;
        EXPECT_EQ(recordTextOf(c.fileText, normalised, c.sizeLimit), c.recordText)
            << ::testing::PrintToString(c.fileText) << " within " << c.sizeLimit;
        EXPECT_LE(normalised.size(), c.sizeLimit);
    }
}

}  // namespace
}  // namespace ugf2sgf
