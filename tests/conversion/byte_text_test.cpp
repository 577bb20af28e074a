#include "conversion/byte_text.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ugf2sgf {
namespace {

using namespace std::string_view_literals;

TEST(FindLineBreak, FindsTheFirstCrLfAtOrAfterAnOffset)
{
    struct Case {
        std::string_view text;
        std::size_t from, expected;
    };
    constexpr auto npos = std::string_view::npos;
    const Case cases[] = {
        {"ab\r\ncd\r\n", 0, 2},
        {"ab\r\ncd\r\n", 3, 6},
        {"\r\r\n", 0, 1},     // a lone CR before the pair
        {"\n\r", 0, npos},     // LF CR is not a line break
        {"ab\r", 0, npos},
        {"ab", 5, npos},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findLineBreak(c.text, c.from), c.expected) << c.text;
    }
}

TEST(FindKeys, FindsEachKeysFirstOccurrenceAsASearchForItAloneWould)
{
    constexpr std::array<std::string_view, 4> keys = {"Date=", "BMemb1=", "Hdcp=", "Winner="};
    const auto expectSameAsSeparateSearches = [&](std::string_view text) {
        std::array<std::size_t, keys.size()> keyAt{};
        findKeys(text, keys, keyAt);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            EXPECT_EQ(keyAt[k], text.find(keys[k])) << keys[k] << " in " << text;
        }
    };
    for (const std::string_view text : {
             "Date=1\r\nHdcp=0,6.50\r\nDate=2\r\n",
             "UpDate=x\r\n==Date==\r\nHdcp=Hdcp=\r\n",  // inside longer keys, after other "="s
             "BMemb1",                                    // a key without its "="
             "Winner=",
             "",
         }) {
        expectSameAsSeparateSearches(text);
    }

    // Texts made of the keys' own pieces, where occurrences crowd and overlap.
    std::mt19937 random(20261212);
    constexpr std::array<std::string_view, 9> pieces = {"Date", "=", "BMemb1", "Hdcp", "Win", "ner", "\r\n", "x", "e="};
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        for (int n = std::uniform_int_distribution<int>(0, 12)(random); n > 0; --n) {
            text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        }
        expectSameAsSeparateSearches(text);
    }
}

TEST(FindKeys, FindsKeysAmongCrowdedEqualsAtEveryOffset)
{
    // Long stretches of "=" are passed a block at a time: a key is found wherever it starts
    // against those blocks, its last byte before the "=" on either side of a block's end too.
    const auto expectSameAsSeparateSearches = [](std::string_view text, std::span<const std::string_view> keys) {
        std::vector<std::size_t> keyAt(keys.size());
        findKeys(text, keys, keyAt);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            EXPECT_EQ(keyAt[k], text.find(keys[k])) << keys[k] << " in a text of " << text.size() << " bytes";
        }
    };
    constexpr std::array<std::string_view, 2> twoKeys = {"Hdcp=", "BMemb1="};
    // Nine keys with nine different bytes before their "=", and a key that is a bare "=".
    constexpr std::array<std::string_view, 9> nineEnds = {"a=", "b=", "c=", "d=", "e=", "f=", "g=", "h=", "Hdcp="};
    constexpr std::array<std::string_view, 2> bareEquals = {"=", "Hdcp="};
    for (std::size_t filler = 0; filler < 200; ++filler) {
        const std::string text = std::string(filler, '=') + "Hdcp=0\r\n" + std::string(filler % 70, '=') + "BMemb1=x";
        expectSameAsSeparateSearches(text, twoKeys);
        expectSameAsSeparateSearches(text, nineEnds);
        expectSameAsSeparateSearches(text, bareEquals);
    }
    expectSameAsSeparateSearches(std::string(1000, '='), twoKeys);
}

TEST(ValueAfterKey, TakesTheBytesUpToTheNextCrLfAfterTheFirstOccurrence)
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
        constexpr std::array<std::string_view, 1> place = {"Place="};
        std::array<std::size_t, 1> placeAt{};
        findKeys(c.recordText, place, placeAt);
        EXPECT_EQ(valueAfterKey(c.recordText, placeAt[0], place[0].size()), c.expected) << c.recordText;
    }
}

TEST(AsciiLower, LowersOnlyTheCapitalsAToZ)
{
    struct Case {
        char byte, expected;
    };
    const Case cases[] = {
        {'A', 'a'}, {'P', 'p'}, {'Z', 'z'},
        {'a', 'a'}, {'z', 'z'},
        {'@', '@'}, {'[', '['},  // the neighbours of A and Z
        {'\x82', '\x82'},                   // a code page 932 lead byte
        {'\xC1', '\xC1'}, {'\xDA', '\xDA'},  // capitals in Latin-1, half-width katakana in code page 932
        {'\0', '\0'}, {'\r', '\r'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(asciiLower(c.byte), c.expected) << static_cast<int>(static_cast<unsigned char>(c.byte));
    }
}

}  // namespace
}  // namespace ugf2sgf
