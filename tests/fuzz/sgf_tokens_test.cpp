/*
 * Table-driven tests of tokeniseSgf: one table of texts that must tokenise to given nodes, one of
 * texts that must fail with a fault containing a given phrase and give no nodes, and one text read
 * in both character modes. Each row's name becomes the test's name, and the PrintTo overloads make
 * gtest print a row by that name instead of by its bytes.
 */
#include "sgf_tokens.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace ugf2sgf::testing {
namespace {

struct AcceptedCase {
    const char* name;
    std::string text;
    std::vector<SgfNode> nodes;
};

// gtest finds this overload by argument-dependent lookup, since it sits in the same namespace as
// the row type.
void PrintTo(const AcceptedCase& row, std::ostream* out)
{
    *out << row.name;
}

class SgfTokensAccepts : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(SgfTokensAccepts, GivesTheNodesWithTheirValuesUnescaped)
{
    const AcceptedCase& row = GetParam();
    // No mode is passed, so these rows are read as code page 932.
    const SgfTokens tokens = tokeniseSgf(row.text);
    EXPECT_EQ(tokens.fault, "");
    EXPECT_EQ(tokens.nodes, row.nodes);
}

// Expected values are written with their escapes already taken out, as the tokeniser returns them:
// the text a\]b\\c gives the value a]b\c.
const AcceptedCase acceptedCases[] = {
    {"OpeningAndClosing", "(;GM[1]FF[1]SZ[19]\r\n)",
     {{{"GM", {"1"}}, {"FF", {"1"}}, {"SZ", {"19"}}}}},
    {"MoveNodesAcrossLineBreaks", "(;SZ[19]\r\n;B[pd];W[dp]\r\n;B[pp])",
     {{{"SZ", {"19"}}}, {{"B", {"pd"}}}, {{"W", {"dp"}}}, {{"B", {"pp"}}}}},
    {"EscapedBracketAndBackslash", "(;PC[a\\]b\\\\c])", {{{"PC", {"a]b\\c"}}}}},
    // A double-byte character whose second byte is "\" or "]" is one character, not an escape or
    // the value's end.
    {"DoubleByteCharactersWithDelimiterSecondBytes", "(;PW[\x83\\\x81]]\r\n;B[\x83\\])",
     {{{"PW", {"\x83\\\x81]"}}}, {{"B", {"\x83\\"}}}}},
    {"SeveralValues", "(;AB[aa][bb])", {{{"AB", {"aa", "bb"}}}}},
    {"EmptyValue", "(;PB[])", {{{"PB", {""}}}}},
};

INSTANTIATE_TEST_SUITE_P(Table, SgfTokensAccepts, ::testing::ValuesIn(acceptedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectedCase {
    const char* name;
    std::string text;
    std::string faultPart;
};

void PrintTo(const RejectedCase& row, std::ostream* out)
{
    *out << row.name;
}

class SgfTokensRejects : public ::testing::TestWithParam<RejectedCase> {};

TEST_P(SgfTokensRejects, NamesTheFaultAndGivesNoNodes)
{
    const RejectedCase& row = GetParam();
    const SgfTokens tokens = tokeniseSgf(row.text);
    // Only a phrase of the fault is matched, so the byte offset appended to every fault need not
    // appear in the table; the whole fault is printed when the phrase is missing.
    EXPECT_NE(tokens.fault.find(row.faultPart), std::string::npos) << tokens.fault;
    EXPECT_TRUE(tokens.nodes.empty());
}

// A variation, a lower-case identifier, a space or a lone CR or LF all stop the node early, so
// each meets the same fault where ";" or ")" is expected.
const RejectedCase rejectedCases[] = {
    {"EmptyText", "", "does not open"},
    {"NoOpeningParenthesis", ";GM[1])", "does not open"},
    {"TreeNeverClosed", "(;GM[1]", "never closed"},
    {"BytesAfterClosing", "(;GM[1])\r\n", "bytes follow"},
    {"TreeWithoutNode", "()", "no node"},
    {"Variation", "(;B[aa](;W[bb]))", "a node or the closing"},
    {"LowerCaseIdentifier", "(;gm[1])", "a node or the closing"},
    {"SpaceBetweenProperties", "(;GM[1] FF[1])", "a node or the closing"},
    {"LoneLineFeed", "(;GM[1]\n)", "a node or the closing"},
    {"LoneCarriageReturn", "(;GM[1]\r)", "a node or the closing"},
    {"PropertyWithoutValue", "(;GM;B[aa])", "GM has no value"},
    {"ValueNeverClosed", "(;PB[abc)", "never closed"},
    {"EscapeOfAnOrdinaryByte", "(;PB[a\\b])", "escapes neither"},
    {"BackslashEndsText", "(;PB[a\\", "never closed"},
    // A lead byte takes the "]" that was meant to close the value.
    {"LeadByteBeforeClosingBracket", "(;PB[a\x81])", "never closed"},
    {"UnescapedBackslashBeforeClosingBracket", "(;PB[a\\])", "never closed"},
};

INSTANTIATE_TEST_SUITE_P(Table, SgfTokensRejects, ::testing::ValuesIn(rejectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SgfTokensUtf8, TakesEveryByteOfAValueAsItIs)
{
    // U+2010 is E2 80 90, and 0x90 is a code page 932 lead byte: read as such, it takes the "\".
    const std::string text = "(;PB[\xE2\x80\x90\\]]\r\n;B[pd])";
    // Read as code page 932 the backslash no longer escapes, the first "]" closes the value early
    // and the second is left where a node or ")" must be; the test asks only that some fault is
    // given.
    EXPECT_NE(tokeniseSgf(text).fault, "");
    const SgfTokens tokens = tokeniseSgf(text, SgfCharacters::utf8);
    EXPECT_EQ(tokens.fault, "");
    // In utf8 mode "\]" is an escape, so the value ends in "]" and the next "]" closes it.
    EXPECT_EQ(tokens.nodes, (std::vector<SgfNode>{{{"PB", {"\xE2\x80\x90]"}}}, {{"B", {"pd"}}}}));
}

}  // namespace
}  // namespace ugf2sgf::testing
