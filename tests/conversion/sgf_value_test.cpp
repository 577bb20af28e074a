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
        SgfTextSink whole;
        SgfOutput output(whole);
        output.append("PC[");
        appendEscapedValue(output, c.value);
        output.finish();
        EXPECT_EQ(whole.text(), "PC[" + std::string(c.expected)) << c.value;
    }
}

// A value given in parts is escaped as the parts joined would be, wherever the parts split it:
// between a lead byte and its second byte too.
TEST(EscapedValue, EscapesAValueInPartsAsTheWholeValue)
{
    const std::string_view values[] = {
        "Hall A", "a]b\\c", "\x83\x5c\x81]", "\xe0\x5c\x5c]", "ab\x9f", "\x83\x83\x83", "\x80]\xa0\\\xfd]", "",
    };
    for (const std::string_view value : values) {
        SgfTextSink joined;
        SgfOutput joinedOutput(joined);
        appendEscapedValue(joinedOutput, value);
        joinedOutput.finish();
        for (std::size_t cut = 0; cut <= value.size(); ++cut) {
            for (std::size_t secondCut = cut; secondCut <= value.size(); ++secondCut) {
                SgfTextSink parted;
                SgfOutput output(parted);
                EscapedValue escaped(output);
                escaped.append(value.substr(0, cut));
                escaped.append(value.substr(cut, secondCut - cut));
                escaped.append(value.substr(secondCut));
                escaped.finish();
                output.finish();
                EXPECT_EQ(parted.text(), joined.text())
                    << ::testing::PrintToString(value) << " cut at " << cut << " and " << secondCut;
            }
        }
    }
}

}  // namespace
}  // namespace ugf2sgf
