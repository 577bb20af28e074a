#include "batch/line_breaks.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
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

// The record text worked out the plain way, unit by unit from the front.
std::string literalRecordText(std::string_view fileText)
{
    const std::string_view text = fileText.substr(0, fileText.find('\0'));
    std::string made;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const bool lead = (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc);
        if (at + 1 < text.size() && (lead || (byte == '\r' && text[at + 1] == '\n'))) {
            made += text.substr(at, 2);
            ++at;
        } else if (byte == '\r' || byte == '\n') {
            made += "\r\n";
        } else {
            made += text[at];
        }
    }
    return made;
}

// The text made where the file's bytes are: room of min(2 x size, limit) bytes, filled past the
// bytes with a mark that only the text's own bytes may cover.
struct InPlace {
    std::optional<std::size_t> textSize;
    std::string room;
};

InPlace madeInPlace(std::string_view fileText, std::size_t sizeLimit)
{
    InPlace made{std::nullopt, std::string(fileText)};
    made.room.resize(std::max(fileText.size(), std::min(2 * fileText.size(), sizeLimit)), '#');
    made.textSize = makeRecordTextInPlace(made.room, fileText.size(), sizeLimit);
    return made;
}

// Random runs of the bytes that decide the units: line breaks, lead bytes (some of them second
// bytes as well), single bytes and, seldom, a zero byte.
TEST(RecordTextOf, MatchesTheLiteralTextInACopyAndInPlace)
{
    static constexpr std::string_view bytes = "\r\r\n\n\n\x81\x83\x9f\xe0\xfc\x5c\x40\xa0\xfd" "ab";
    std::mt19937 random(20240611);
    int grown = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string fileText;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, n % 10 == 0 ? 400 : 24)(random);
        while (fileText.size() < length) {
            fileText += std::uniform_int_distribution<int>(0, 199)(random) == 0
                            ? '\0'
                            : bytes[std::uniform_int_distribution<std::size_t>(0, bytes.size() - 1)(random)];
        }
        const std::string expected = literalRecordText(fileText);
        grown += expected.size() > std::min(fileText.find('\0'), fileText.size()) ? 1 : 0;
        ASSERT_EQ(recordText(fileText), expected) << ::testing::PrintToString(fileText);

        const InPlace made = madeInPlace(fileText, std::numeric_limits<std::size_t>::max());
        ASSERT_EQ(made.textSize, expected.size()) << ::testing::PrintToString(fileText);
        ASSERT_EQ(made.room.substr(0, expected.size()), expected) << ::testing::PrintToString(fileText);
        if (expected.size() > fileText.size()) {
            ASSERT_EQ(made.room.find_first_not_of('#', expected.size()), std::string::npos)
                << "written past the text: " << ::testing::PrintToString(fileText);
        }
    }
    EXPECT_GT(grown, 10000);  // most texts had a lone line break to make CR LF
}

TEST(MakeRecordTextInPlace, RefusesATextLongerThanTheLimitAndLeavesTheBytes)
{
    for (const std::string_view fileText : {"a\nb"sv, "\n\n"sv, "abcd"sv}) {
        const InPlace made = madeInPlace(fileText, 3);
        EXPECT_EQ(made.textSize, std::nullopt) << ::testing::PrintToString(fileText);
        EXPECT_EQ(made.room.substr(0, fileText.size()), fileText);
    }
    const InPlace fits = madeInPlace("a\nb", 4);
    EXPECT_EQ(fits.textSize, 4u);
    EXPECT_EQ(fits.room.substr(0, 4), "a\r\nb");
}

}  // namespace
}  // namespace ugf2sgf
