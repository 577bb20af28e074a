/*
 * Tests the move list of the conversion: a fixed eleven-move game, two tables of hand-written
 * records run through one parameterised test, a sweep that shifts every line break across the
 * text, and 5000 generated records. Each table case gives the exact nodes that appendMoveList must
 * add after text already in an SgfOutput. The sweep and the generated records are compared instead
 * with testing::literalMoveList, the plain oracle. Counters over the generated records then
 * require them to reach long lists, escapes, line-break coordinates, empty lists, White openings
 * and repeated colours, so that agreement proves something.
 */
#include "conversion/convert_record.h"
#include "conversion/move_list.h"
#include "conversion/move_list_oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace ugf2sgf {
namespace {

TEST(MoveListTest, ConvertsTheElevenMoveGameByteForByte)
{
    // The eleventh node opens a new line because a CR LF follows every tenth node. No break
    // follows the last node, only the closing.
    const std::string recordText =
        "[Data]\r\nPD,\r\nDP,\r\nPP,\r\nDD,\r\nQF,\r\nFQ,\r\nNC,\r\nCN,\r\nQN,\r\nNQ,\r\nCF,\r\n";
    EXPECT_EQ(convertRecord(recordText),
              "(;GM[1]FF[1]SZ[19]\r\n"
              ";B[pd];W[dp];B[pp];W[dd];B[qf];W[fq];B[nc];W[cn];B[qn];W[nq]\r\n"
              ";B[cf])");
}

// One table case: the name that gtest shows as the test name, the record, and the exact text that
// the list must append.
struct MoveListCase {
    std::string name;
    std::string recordText;
    std::string nodes;
};

// Lets gtest print a failing case by its name rather than by its bytes.
void PrintTo(const MoveListCase& moveListCase, std::ostream* stream)
{
    *stream << moveListCase.name;
}

class MoveListCaseTest : public ::testing::TestWithParam<MoveListCase> {};

TEST_P(MoveListCaseTest, AppendsExactlyTheNodes)
{
    // Text already in the output stays as it is: the list only ever appends.
    const std::string before = "(;GM[1]FF[1]SZ[19]\r\nPC[Tokyo]\r\n";
    SgfTextSink whole;
    SgfOutput output(whole);
    output.append(before);
    appendMoveList(GetParam().recordText, output);
    output.finish();
    // The whole text must be the earlier text followed by the case's nodes, so a list that changed
    // or dropped earlier output fails here.
    EXPECT_EQ(whole.text(), before + GetParam().nodes);
}

// In CommaAtByteFour, the text remaining after PD is "DPQ,\r\n...", whose first comma is at byte 4
// and not 3, so the list stops at ;B[pd]. In FirstMarkerEndsAnotherLine, the first "[Data]\r\n"
// counts even in mid-line, and the second marker line then has no comma at byte 3.
const std::vector<MoveListCase> moveListCases = {
    // Where the line breaks fall.
    {"TenMovesEndWithALineBreak",
     "[Data]\r\nAA,\r\nBB,\r\nCC,\r\nDD,\r\nEE,\r\nFF,\r\nGG,\r\nHH,\r\nII,\r\nJJ,\r\n",
     ";B[aa];W[bb];B[cc];W[dd];B[ee];W[ff];B[gg];W[hh];B[ii];W[jj]\r\n"},
    {"EleventhMoveOpensTheNextLine",
     "[Data]\r\nAA,\r\nBB,\r\nCC,\r\nDD,\r\nEE,\r\nFF,\r\nGG,\r\nHH,\r\nII,\r\nJJ,\r\nKK,\r\n",
     ";B[aa];W[bb];B[cc];W[dd];B[ee];W[ff];B[gg];W[hh];B[ii];W[jj]\r\n;B[kk]"},
    {"TwentyMovesBreakTwice",
     "[Data]\r\nAA,\r\nBB,\r\nCC,\r\nDD,\r\nEE,\r\nFF,\r\nGG,\r\nHH,\r\nII,\r\nJJ,\r\n"
     "KK,\r\nLL,\r\nMM,\r\nNN,\r\nOO,\r\nPP,\r\nQQ,\r\nRR,\r\nSS,\r\nTT,\r\n",
     ";B[aa];W[bb];B[cc];W[dd];B[ee];W[ff];B[gg];W[hh];B[ii];W[jj]\r\n"
     ";B[kk];W[ll];B[mm];W[nn];B[oo];W[pp];B[qq];W[rr];B[ss];W[tt]\r\n"},

    // Finding the section.
    {"NoMarker", "PlayerB=Sai\r\nPD,\r\nDP,\r\n", ""},
    {"MarkerWithoutLineBreakEndsRecord", "PD,\r\n[Data]", ""},
    {"MarkerLineEndsRecord", "Title=x\r\n[Data]\r\n", ""},
    {"MarkerInCapitals", "[DATA]\r\nPD,\r\n", ""},
    {"MarkerInLowerCase", "[data]\r\nPD,\r\n", ""},
    {"MarkerLineWithBytesBeforeItsLineBreak", "[Data] \r\nPD,\r\n", ""},
    {"FirstMarkerEndsAnotherLine", "Title=[Data]\r\nPD,\r\n[Data]\r\nQQ,\r\n", ";B[pd]"},
    {"ExactMarkerAfterANearMiss", "[Data]x\r\nAB,\r\n[Data]\r\nPD,\r\n", ";B[pd]"},
    {"MarkerOnADoubleByteCharactersSecondByte", "\x83[Data]\r\nPD,\r\n", ";B[pd]"},

    // What ends the list.
    {"BlankLineAtHead", "[Data]\r\n\r\nPD,\r\n", ""},
    {"BlankLineInsideList", "[Data]\r\nPD,\r\n\r\nDP,\r\n", ";B[pd]"},
    {"BlankLineThenCommaLineWritesNoLineBreakNode", "[Data]\r\nPD,\r\n\r\n,DP\r\nQQ,\r\n", ";B[pd]"},
    {"BlankLineThenCommaLineAtHead", "[Data]\r\n\r\n,\r\nQQ,\r\n", ""},
    {"CommaAtByteOne", "[Data]\r\nPD,\r\n,DP\r\nQQ,\r\n", ";B[pd]"},
    {"CommaAtBytesOneAndThree", "[Data]\r\nPD,\r\n,D,\r\nQQ,\r\n", ";B[pd]"},
    {"CommaAtBytesTwoAndThree", "[Data]\r\nPD,\r\nD,,\r\nQQ,\r\n", ";B[pd]"},
    {"CommaAtByteFour", "[Data]\r\nPD,\r\nDPQ,\r\nQQ,\r\n", ";B[pd]"},
    {"OneByteCoordinate", "[Data]\r\nP,\r\nDP,\r\n", ""},
    {"FirstCommaIsSoughtPastTheLine", "[Data]\r\nPD\r\nQQ,\r\n", ""},
    {"CoordinateHoldingACarriageReturn", "[Data]\r\nPD,\r\nA\r,\r\nQQ,\r\n", ";B[pd]"},
    {"LoneLineFeedDoesNotEndALine", "[Data]\r\nPD,\nDP,\r\nQQ,\r\n", ";B[pd];W[qq]"},
    {"LastLineWithoutLineBreak", "[Data]\r\nPD,\r\nDP,B 12", ";B[pd];B[dp]"},
    {"LastLineIsCoordinateAndComma", "[Data]\r\nPD,", ";B[pd]"},

    // What a node holds.
    {"OnlyCapitalLettersAreLowered", "[Data]\r\nZZ,\r\nzA,\r\n09,\r\n@[,\r\n`{,\r\n",
     ";B[zz];W[za];B[09];W[@[];B[`{]"},
    {"HighBytesUnchanged", "[Data]\r\n\xA5\xC4,\r\n\xFF\x80,\r\n\x83\x5C,\r\n",
     ";B[\xA5\xC4];W[\xFF\x80];B[\x83\x5C]"},
    {"BracketAndBackslashEscaped", "[Data]\r\n]\\,\r\na],\r\n\\b,\r\n\xA5],\r\n",
     ";B[\\]\\\\];W[a\\]];B[\\\\b];W[\xA5\\]]"},
};

// Names each instance after its case, so case names must be unique and must use only characters
// that gtest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(Records, MoveListCaseTest, ::testing::ValuesIn(moveListCases),
                         [](const ::testing::TestParamInfo<MoveListCase>& info) { return info.param.name; });

// The byte after a move line's comma: "B" and "W" name the colour; any other byte, and none at
// all, give the opposite of the previous node's colour, Black for the first node.
const std::vector<MoveListCase> colourByteCases = {
    {"BlackNamed", "[Data]\r\nPD,B1,37\r\nDP,B2,20\r\n", ";B[pd];B[dp]"},
    {"WhiteNamedFirst", "[Data]\r\nPD,W1,37\r\nDP,B2,20\r\nPP,W3,40\r\n", ";W[pd];B[dp];W[pp]"},
    {"WhiteNamedTwice", "[Data]\r\nPD,W1\r\nDP,W2\r\n", ";W[pd];W[dp]"},
    {"LowerCaseIsNoColour", "[Data]\r\nPD,w1\r\nDP,b2\r\nPP,w3\r\n", ";B[pd];W[dp];B[pp]"},
    {"LowerCaseAfterWhiteAlternates", "[Data]\r\nPD,W1\r\nDP,w2\r\nPP,w3\r\n", ";W[pd];B[dp];W[pp]"},
    {"DigitAlternates", "[Data]\r\nPD,W\r\nDP,2,20\r\nPP,3\r\n", ";W[pd];B[dp];W[pp]"},
    {"SecondCommaAlternates", "[Data]\r\nPD,W\r\nDP,,B\r\n", ";W[pd];B[dp]"},
    {"NothingAfterTheCommaAlternates", "[Data]\r\nPD,W\r\nDP,\r\nPP,\r\n", ";W[pd];B[dp];W[pp]"},
    {"NothingAfterTheLastCommaAlternates", "[Data]\r\nPD,W\r\nDP,", ";W[pd];B[dp]"},
    {"NothingAfterTheFirstCommaIsBlack", "[Data]\r\nPD,\r\nDP,W\r\n", ";B[pd];W[dp]"},
    {"ColourOfAnEscapedCoordinate", "[Data]\r\n]A,W\r\n\x83\x5C,W\r\nA\x83,x\r\n",
     ";W[\\]a];W[\x83\x5C];B[a?]"},
    {"ColourAcrossTheTenthNode",
     "[Data]\r\nAA,W\r\nBB,\r\nCC,\r\nDD,\r\nEE,\r\nFF,\r\nGG,\r\nHH,\r\nII,\r\nJJ,\r\nKK,W\r\nLL,\r\n",
     ";W[aa];B[bb];W[cc];B[dd];W[ee];B[ff];W[gg];B[hh];W[ii];B[jj]\r\n;W[kk];B[ll]"},
};

// Runs the colour cases through the same suffix test. In LowerCaseAfterWhiteAlternates, "W" names
// White, then "w" is no colour, so Black follows, and then White.
INSTANTIATE_TEST_SUITE_P(ColourBytes, MoveListCaseTest, ::testing::ValuesIn(colourByteCases),
                         [](const ::testing::TestParamInfo<MoveListCase>& info) { return info.param.name; });

// Wherever a CR LF falls, and whatever lone CRs and LFs the rest of a line holds, the list must be
// the literal one.
TEST(MoveListTest, FindsEveryLineBreakWhereverItFalls)
{
    // Seventy prefix lengths place every CR LF of the record at seventy different offsets from the
    // start of the text.
    for (std::size_t shift = 0; shift < 70; ++shift) {
        std::string recordText = std::string(shift, 'h') + "\r\n[Data]\r\n";
        for (std::size_t line = 0; line < 150; ++line) {
            // Coordinates cycle through the capitals A-S and A-G, which the list lowers, and
            // contain no ";", so the count below is a count of nodes.
            recordText += static_cast<char>('A' + line % 19);
            recordText += static_cast<char>('A' + line % 7);
            recordText += ',';
            // The rest of a line runs from 0 to 136 bytes. From the second line, every fifth line
            // holds a lone LF in its middle, and from the third, every seventh ends its rest with
            // a CR just before the CR LF.
            std::string rest(line % 137, 'x');
            if (line % 5 == 1 && !rest.empty()) {
                rest[rest.size() / 2] = '\n';
            }
            if (line % 7 == 2 && !rest.empty()) {
                rest.back() = '\r';
            }
            recordText += rest + "\r\n";
        }
        const testing::LiteralMoveList expected = testing::literalMoveList(recordText);
        SgfTextSink whole;
        SgfOutput output(whole);
        appendMoveList(recordText, output);
        output.finish();
        ASSERT_EQ(whole.text(), expected.nodes) << "shifted by " << shift;
        // All 150 lines are well-formed move lines, so both the oracle and the list must give 150
        // nodes, not merely agree on a shorter list.
        ASSERT_EQ(std::count(whole.text().begin(), whole.text().end(), ';'), 150) << "shifted by " << shift;
    }
}

// Records that mix move lines with the lines and bytes that end or disturb a list.
class RecordGenerator {
public:
    // Seeded, so with a given standard library each run makes the same records and a failure can
    // be repeated.
    explicit RecordGenerator(std::uint32_t seed) : random_(seed) {}

    std::string record()
    {
        std::string text;
        // Zero to two odd lines come before the marker, each followed by a break that is something
        // other than CR LF one time in five.
        for (std::size_t line = below(3); line > 0; --line) {
            text += pick(oddLines);
            text += lineBreak(20);
        }
        // One record in ten leaves the marker out, though an odd line "[Data]" followed by a CR LF
        // can still supply one.
        if (percentChance(90)) {
            text += "[Data]\r\n";
        }
        // Some records keep to clean move lines for long, others break down quickly.
        const int disorder = pick(std::vector<int>{1, 4, 15});
        // A quarter of the records get up to 119 lines, which is long enough for several CR LFs
        // among the nodes. The rest get up to 29 lines.
        const std::size_t lineCount = below(percentChance(25) ? 120 : 30);
        for (std::size_t line = 0; line < lineCount; ++line) {
            // The disorder percentage is used three times: for an odd line in place of a move
            // line, for a comma, CR or LF as a coordinate byte, and for a broken line break.
            if (percentChance(disorder)) {
                text += pick(oddLines);
            } else {
                text += coordinateByte(disorder);
                text += coordinateByte(disorder);
                text += ',';
                text += pick(moveFields);
            }
            // The last line goes without a break three times in ten, so the list also meets a
            // record that ends inside a line.
            if (line + 1 < lineCount || percentChance(70)) {
                text += lineBreak(disorder);
            }
        }
        return text;
    }

private:
    // Uniform from 0 to bound - 1, so bound must be at least 1.
    std::size_t below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_); }

    bool percentChance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

    template <typename Item>
    Item pick(const std::vector<Item>& items)
    {
        return items[below(items.size())];
    }

    char coordinateByte(int disorder)
    {
        // Capitals to lower, lower case, digits, the ASCII bytes just outside A-Z and a-z, the two
        // delimiters that get escaped, and high bytes on both sides of the edges of the code page
        // 932 lead-byte ranges.
        static constexpr std::string_view usual =
            "ABCDEFGHIJKLMNOPQRSTXYZabcdefghijklmnopqrstxyz0189@[`{]\\"
            "\x80\x81\x83\x9F\xA0\xA5\xE0\xFC\xFD\xFF";
        static constexpr std::string_view disturbing = ",\r\n";
        const std::string_view bytes = percentChance(disorder) ? disturbing : usual;
        return bytes[below(bytes.size())];
    }

    std::string lineBreak(int disorder)
    {
        // Otherwise CR LF. The odd breaks are a lone CR, a lone LF, LF CR, and nothing, which
        // joins the next line onto this one.
        return percentChance(disorder) ? pick(std::vector<std::string>{"\r", "\n", "\n\r", ""}) : "\r\n";
    }

    // Lines that end or disturb a list: blank, a comma too early or too late, no comma, exact and
    // near-miss markers, and a double-byte character as a whole coordinate.
    const std::vector<std::string> oddLines = {"", ",PD", "P,", "PDQ,", "PD", ",", "[Data]", "[DATA]",
                                               "x[Data]", "[Data] ", "Title=x", "\x82\xA0,"};
    // What follows a move line's comma: nothing, B or W with or without more, lower-case letters
    // that name no colour, further commas, a double-byte character, and delimiters to escape.
    const std::vector<std::string> moveFields = {"", "B", "W", "B12,7", "W3", "b", "w", "5,12", ",", "\x82\xA0", "]\\"};
    std::mt19937 random_;
};

TEST(MoveListEquivalenceTest, MatchesTheLiteralListOverGeneratedRecords)
{
    RecordGenerator generator(20240611);
    int listsOfTwentyOrMore = 0;
    int listsWithEscapes = 0;
    int listsEndedAtLineBreakCoordinate = 0;
    int emptyLists = 0;
    int listsOpeningWithWhite = 0;
    int listsRepeatingAColour = 0;
    for (int index = 0; index < 5000; ++index) {
        const std::string recordText = generator.record();
        const testing::LiteralMoveList expected = testing::literalMoveList(recordText);
        SgfTextSink whole;
        SgfOutput output(whole);
        // Text already in the output here too, so these records also check that the list only
        // appends.
        output.append("(;");
        appendMoveList(recordText, output);
        output.finish();
        ASSERT_EQ(whole.text(), "(;" + expected.nodes)
            << "record " << index << ": " << ::testing::PrintToString(recordText);

        // A list with at least two CR LFs has twenty nodes or more. find and rfind differ only
        // when there are two breaks, because with none both give npos.
        listsOfTwentyOrMore += expected.nodes.find("\r\n") != expected.nodes.rfind("\r\n") ? 1 : 0;
        listsWithEscapes += expected.nodes.find('\\') != std::string::npos ? 1 : 0;
        listsEndedAtLineBreakCoordinate += expected.endedAtLineBreakCoordinate ? 1 : 0;
        emptyLists += expected.nodes.empty() ? 1 : 0;
        // A White first node comes only from a "W" right after the first comma, because the colour
        // starts as Black.
        listsOpeningWithWhite += expected.colours.starts_with('W') ? 1 : 0;
        // A repeated colour needs a named "B" or "W" equal to the previous node's colour, since
        // without one the colour flips.
        const bool repeats = expected.colours.find("BB") != std::string::npos ||
                             expected.colours.find("WW") != std::string::npos;
        listsRepeatingAColour += repeats ? 1 : 0;
    }
    // The records must reach every kind of list, or the comparison above proves little.
    EXPECT_GT(listsOfTwentyOrMore, 150);
    // Each threshold of 500 means that at least one record in ten must reach that kind of list.
    EXPECT_GT(listsWithEscapes, 500);
    EXPECT_GT(listsEndedAtLineBreakCoordinate, 500);
    EXPECT_GT(emptyLists, 500);
    EXPECT_GT(listsOpeningWithWhite, 500);
    EXPECT_GT(listsRepeatingAColour, 500);
}

}  // namespace
}  // namespace ugf2sgf
