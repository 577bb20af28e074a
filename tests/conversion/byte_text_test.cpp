#include "conversion/byte_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace ugf2sgf {
namespace {

using namespace std::string_view_literals;

TEST(FindBytes, FindsTheFirstOccurrenceByteExactly)
{
    struct Case {
        std::string_view text, pattern;
        std::size_t from, expected;
    };
    constexpr auto npos = std::string_view::npos;
    const Case cases[] = {
        {"abcabc", "bc", 0, 1},
        {"abcabc", "bc", 2, 4},
        {"abcabc", "BC", 0, npos},   // case-sensitive
        {"abc", "", 0, npos},        // an empty pattern never matches
        {"", "a", 0, npos},
        {"ab", "abc", 0, npos},      // longer than the text
        {"abc", "c", 3, npos},       // starting past the end
        {"\x83[Data]"sv, "[Data]", 0, 1},  // a match may begin on a double-byte character's second byte
        {"a\0b"sv, "\0b"sv, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findBytes(c.text, c.pattern, c.from), c.expected) << c.text << " / " << c.pattern;
    }
}

TEST(ValueOfKey, TakesTheBytesUpToTheNextCrLfAfterTheFirstOccurrence)
{
    struct Case {
        std::string_view recordText;
        std::optional<std::string_view> expected;
    };
    const Case cases[] = {
        {"Place=Hall A\r\n", "Hall A"},
        {"x\r\nPlace=Hall A\r\nPlace=Other\r\n", "Hall A"},        // a later occurrence is never read
        {"Place=Hall A", std::nullopt},                             // last line without CR LF
        {"Place=\r\nPlace=Second\r\n", std::nullopt},               // an empty value: no value at all
        {"Place=a\rb\nc\r\n", "a\rb\nc"},                           // only CR LF ends a value
        {"NotAPlace=Inside\r\n", "Inside"},                         // found inside a longer key
        {"[Data]\r\nPD,\r\nPlace=Moves\r\n", "Moves"},              // found after the move marker
        {"place=lower\r\n", std::nullopt},
        {"", std::nullopt},
        {"Place=", std::nullopt},
        {"Place=]\\\x83\x5c\r\n", "]\\\x83\x5c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(valueOfKey(c.recordText, "Place="), c.expected) << c.recordText;
    }
}

}  // namespace
}  // namespace ugf2sgf
