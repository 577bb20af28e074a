/*
 * Holds appendGameInformation to hand-worked property lines in six table suites, to one full
 * conversion, and to the step-by-step oracle over generated records. Each table row is checked
 * twice: once through the real steps writing into an SgfOutput after the opening, and once through
 * the oracle. The generated comparison then trusts the oracle on 20,000 seeded records. It counts
 * marks in the oracle's output to show that those records reach every step and every escape.
 */
#include "conversion/game_information.h"

#include "conversion/convert_record.h"
#include "conversion/game_information_oracle.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

namespace ugf2sgf {
namespace {

// Property lines as written, each ending in CR LF; a case with no lines expects nothing appended.
struct LinesCase {
    // caseName hands this to gtest as the parameter name, so it must be unique within its suite
    // and made only of letters, digits and underscores.
    const char* name;
    std::string recordText;
    std::string lines;
};

// The start goes out before the game information. A table row therefore sees its lines after the
// opening, as in a full conversion, while the generated test passes an empty start so that only
// the appended lines are compared.
std::string appendedTo(std::string_view start, std::string_view recordText)
{
    SgfTextSink whole;
    SgfOutput output(whole);
    output.append(start);
    appendGameInformation(recordText, output);
    output.finish();
    return whole.takeText();
}

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const LinesCase& row, std::ostream* out)
{
    *out << row.name;
}

// Six suites instantiate this fixture, one for each table below.
class GameInformationLines : public ::testing::TestWithParam<LinesCase> {};

// Every row holds the real steps and the oracle alike to hand-worked lines, so the oracle that the
// equivalence test trusts is pinned to these rows too.
TEST_P(GameInformationLines, AppendsExactlyTheWorkedLines)
{
    const LinesCase& row = GetParam();
    EXPECT_EQ(appendedTo(sgfOpening, row.recordText), std::string(sgfOpening) + row.lines);
    EXPECT_EQ(testing::gameInformationStepByStep(row.recordText), row.lines);
}

std::string caseName(const ::testing::TestParamInfo<LinesCase>& info)
{
    return info.param.name;
}

// "PlayerB=" loses its commas and its all-zero fields; "BMemb1=", once present, decides alone.
const LinesCase playerCases[] = {
    {"ZeroRatingFieldDropped", "PlayerB=Alpha,5d,0,\r\n", "PB[Alpha5d]\r\n"},
    {"ZeroInsideNameKept", "PlayerB=Beta10,3k,,\r\n", "PB[Beta103k]\r\n"},
    {"ZeroInsideRankKept", "PlayerB=Alpha,10k,0,\r\n", "PB[Alpha10k]\r\n"},
    {"ManyZerosFieldDropped", "PlayerB=000,Gamma,00\r\n", "PB[Gamma]\r\n"},
    {"OnlyZeroFieldsGiveEmpty", "PlayerB=0,0\r\n", "PB[]\r\n"},
    {"TwoCommasGiveEmpty", "PlayerB=,,\r\n", "PB[]\r\n"},
    {"PlaceholderGivesNothing", "PlayerB=,,,\r\n", ""},
    {"PlaceholderIsWholeValueOnly", "PlayerB=,,,,\r\n", "PB[]\r\n"},
    {"PlainKeyLosesCommas", "PlayerB=Gamma,2d,,\r\n", "PB[Gamma2d]\r\n"},
    {"MemberKeyWrittenWhole", "BMemb1=Gamma,2d,,\r\nPlayerB=Alpha\r\n", "PB[Gamma,2d,,]\r\n"},
    {"MemberPlaceholderHidesPlainKey", "BMemb1=,,,\r\nPlayerB=Alpha\r\n", ""},
    {"MemberEmptyHidesPlainKey", "PlayerB=Alpha\r\nBMemb1=\r\n", ""},
    {"MemberUnterminatedHidesPlainKey", "PlayerB=Alpha\r\nBMemb1=Gamma", ""},
    {"DoubleByteNameUnchanged", "PlayerB=\x96\xBC\x90\x6C,9d,0\r\n", "PB[\x96\xBC\x90\x6C" "9d]\r\n"},
    {"WhiteFromPlainKey", "PlayerW=Beta10,3k,,\r\n", "PW[Beta103k]\r\n"},
    {"WhiteMemberDecidesAlone", "PlayerW=Omega\r\nWMemb1=,,,\r\n", ""},
    {"BlackMemberLeavesWhiteAlone", "BMemb1=Kappa\r\nPlayerW=Omega\r\n", "PB[Kappa]\r\nPW[Omega]\r\n"},
    {"WhiteMemberLeavesBlackAlone", "WMemb1=Delta,1d\r\nPlayerB=Alpha,1d\r\n",
     "PB[Alpha1d]\r\nPW[Delta,1d]\r\n"},
};
INSTANTIATE_TEST_SUITE_P(Players, GameInformationLines, ::testing::ValuesIn(playerCases), caseName);

// DateOfFiveBytes shows that the length rule comes before the comma: "01/5," is five bytes and
// gives nothing.
const LinesCase nameDatePlaceCases[] = {
    {"TitleLosesEveryComma", "Title=Spring League,Final,\r\n", "GN[Spring LeagueFinal]\r\n"},
    {"TitlePlaceholder", "Title=,(\x96\xA2\x93\xFC\x97\xCD),\r\n", ""},
    {"TitlePlaceholderWithoutCommas", "Title=(\x96\xA2\x93\xFC\x97\xCD)\r\n",
     "GN[(\x96\xA2\x93\xFC\x97\xCD)]\r\n"},
    {"TitleOfCommasGivesEmpty", "Title=,,\r\n", "GN[]\r\n"},
    {"DateCutAtFirstComma", "Date=01/05/20,Sunday,x\r\n", "DT[01/05/20]\r\n"},
    {"DateOfFourBytes", "Date=01/5\r\n", ""},
    {"DateOfFiveBytes", "Date=01/5,\r\n", ""},
    {"DateOfSixBytes", "Date=01/5/6\r\n", "DT[01/5/6]\r\n"},
    {"DateLengthTakenBeforeCut", "Date=1,2345\r\n", "DT[1]\r\n"},
    {"DateCommaFirstCutsNothing", "Date=,01/05/20\r\n", "DT[,01/05/20]\r\n"},
    {"DateWithoutCommaWhole", "Date=2001-05-20\r\n", "DT[2001-05-20]\r\n"},
    {"PlaceWrittenWhole", "Place=Hall,A,,\r\n", "PC[Hall,A,,]\r\n"},
};
INSTANTIATE_TEST_SUITE_P(NameDatePlace, GameInformationLines, ::testing::ValuesIn(nameDatePlaceCases), caseName);

// ScoreLosesOnlyOneZero: "12.00" has a dot and ends in 0, so one zero goes and 12.0 is left.
// WholeScoreKeepsZero keeps its zero because it has no dot.
const LinesCase resultCases[] = {
    {"ScoreLosesSecondDecimal", "Winner=B,3.50\r\n", "RE[B+3.5]\r\n"},
    {"ScoreLosesOnlyOneZero", "Winner=W,12.00\r\n", "RE[W+12.0]\r\n"},
    {"WholeScoreKeepsZero", "Winner=W,10\r\n", "RE[W+10]\r\n"},
    {"WholeScoreKeepsZeros", "Winner=B,100\r\n", "RE[B+100]\r\n"},
    {"ScoreWithoutTrailingZero", "Winner=W,2.5\r\n", "RE[W+2.5]\r\n"},
    {"TimeIsResignation", "Winner=B,T\r\n", "RE[B+R]\r\n"},
    {"CIsResignation", "Winner=W,C\r\n", "RE[W+R]\r\n"},
    {"ResignationMarkAnywhere", "Winner=B,2.5,C\r\n", "RE[B+R]\r\n"},
    {"ResignationMarkCaseSensitive", "Winner=B,t\r\n", "RE[B+t]\r\n"},
    {"LaterCommasKept", "Winner=B,3.5,x\r\n", "RE[B+3.5,x]\r\n"},
    {"AnyOtherColourIsWhite", "Winner=x,2.5\r\n", "RE[W+2.5]\r\n"},
    {"LowerCaseBIsWhite", "Winner=b,2.5\r\n", "RE[W+2.5]\r\n"},
    {"NoScoreGivesWinnerAlone", "Winner=B,\r\n", "RE[B+]\r\n"},
    {"NoScoreWhite", "Winner=W,\r\n", "RE[W+]\r\n"},
    {"Placeholder", "Winner=?,??\r\n", ""},
    {"NoComma", "Winner=B\r\n", ""},
    {"CommaFirst", "Winner=,3.5\r\n", ""},
};
INSTANTIATE_TEST_SUITE_P(Result, GameInformationLines, ::testing::ValuesIn(resultCases), caseName);

// The handicap-and-komi table, with 0,6.5 and 2,5 keeping their komi whole.
const LinesCase komiAndHandicapCases[] = {
    {"EvenGame", "Hdcp=0,6.50\r\n", "KM[6.5]\r\n"},
    {"TwoStonesHalfPoint", "Hdcp=2,0.50\r\n", "KM[0.5]\r\nHA[2]\r\n"},
    {"KomiOneDecimalKept", "Hdcp=0,6.5\r\n", "KM[6.5]\r\n"},
    {"WholeKomiKept", "Hdcp=2,5\r\n", "KM[5]\r\nHA[2]\r\n"},
    {"EmptyKomi", "Hdcp=2,\r\n", "KM[]\r\nHA[2]\r\n"},
    {"HandicapDoubleZero", "Hdcp=00,6.50\r\n", "KM[6.5]\r\nHA[00]\r\n"},
    {"CommaFirst", "Hdcp=,6.50\r\n", ""},
    {"NoComma", "Hdcp=3\r\n", ""},
    {"LaterCommasKept", "Hdcp=2,6.50,x\r\n", "KM[6.50,x]\r\nHA[2]\r\n"},
    {"WholeZeroKomiKept", "Hdcp=0,0\r\n", "KM[0]\r\n"},
};
// HandicapDoubleZero keeps its HA line because only the exact text "0" is left out.
INSTANTIATE_TEST_SUITE_P(KomiAndHandicap, GameInformationLines, ::testing::ValuesIn(komiAndHandicapCases), caseName);

// A key counts wherever it first appears, with case mattering, and its value ends only at CR LF.
// "Place=Hall\n" has no CR LF and gives nothing, while a lone CR or LF stays inside a value.
const LinesCase keyFindingCases[] = {
    {"EmptyRecord", "", ""},
    {"NoKeys", "Size=19\r\n[Data]\r\nAA1B\r\n", ""},
    {"AnyOrderGivesFixedOrder",
     "Hdcp=2,0.50\r\nPlace=Hall A\r\nWinner=W,C\r\nDate=01/05/20,Sunday\r\nTitle=Cup\r\n"
     "PlayerW=Beta\r\nPlayerB=Alpha\r\n",
     "PB[Alpha]\r\nPW[Beta]\r\nGN[Cup]\r\nDT[01/05/20]\r\nPC[Hall A]\r\nRE[W+R]\r\nKM[0.5]\r\nHA[2]\r\n"},
    {"FirstOccurrenceWins", "Place=First\r\nPlace=Second\r\n", "PC[First]\r\n"},
    {"EmptyFirstOccurrenceWins", "Place=\r\nPlace=Second\r\n", ""},
    {"UnterminatedLastLine", "Date=01/05/20\r\nPlace=Hall", "DT[01/05/20]\r\n"},
    {"TerminatedLastLine", "Date=01/05/20\r\nPlace=Hall\r\n", "DT[01/05/20]\r\nPC[Hall]\r\n"},
    {"InsideAnotherLine", "Comment=see Place=Hall B\r\n", "PC[Hall B]\r\n"},
    {"InsideLongerKey", "MyPlace=Home\r\nXPlayerB=Alpha\r\n", "PB[Alpha]\r\nPC[Home]\r\n"},
    {"AfterData", "[Data]\r\nAA1B\r\nPlace=Hall C\r\n", "PC[Hall C]\r\n"},
    {"CaseSensitive", "place=Hall\r\nPLAYERB=Alpha\r\n", ""},
    {"LoneLineFeedInsideValue", "Place=Hall\nA\r\n", "PC[Hall\nA]\r\n"},
    {"LoneCarriageReturnInsideValue", "Place=Hall\rA\r\n", "PC[Hall\rA]\r\n"},
    {"LineFeedOnlyEndsNothing", "Place=Hall\n", ""},
    {"CarriageReturnBeforeBreak", "Place=Hall\r\r\n", "PC[Hall\r]\r\n"},
};
INSTANTIATE_TEST_SUITE_P(KeyFinding, GameInformationLines, ::testing::ValuesIn(keyFindingCases), caseName);

// 0x83 0x5C ("ソ") and 0x83 0x5D ("ゾ") end in "\" and "]" yet are one character each, so they
// stay as they are; 0x80, 0xA0-0xDF and 0xFD-0xFF are characters of their own and lead nothing.
const LinesCase escapingCases[] = {
    {"BracketAndBackslash", "Place=C:\\Go ]x[\r\n", "PC[C:\\\\Go \\]x[]\r\n"},
    {"CannotInjectProperties", "Place=x]AB[dd]\r\n", "PC[x\\]AB[dd\\]]\r\n"},
    {"DoubleByteEndingInBackslash", "Place=\x83\x5C\r\n", "PC[\x83\x5C]\r\n"},
    {"DoubleByteEndingInBracket", "Place=\x83\x5D\r\n", "PC[\x83\x5D]\r\n"},
    {"HighLeadByteRange", "Place=\xE0\x5D\xFC\x5C\r\n", "PC[\xE0\x5D\xFC\x5C]\r\n"},
    {"BracketAfterDoubleByte", "Place=\x83\x5C]\\\r\n", "PC[\x83\x5C\\]\\\\]\r\n"},
    {"BackslashBeforeDoubleByte", "Place=\\\x83\x5C\r\n", "PC[\\\\\x83\x5C]\r\n"},
    {"SingleByteHighBytesLeadNothing", "Place=\x80]\xA0]\xDF\\\xFD]\r\n", "PC[\x80\\]\xA0\\]\xDF\\\\\xFD\\]]\r\n"},
    {"PlayerAfterCleaning", "PlayerB=\x83\x5C,0,]\r\n", "PB[\x83\x5C\\]]\r\n"},
    {"MemberValue", "BMemb1=\x95\x5C]\r\n", "PB[\x95\x5C\\]]\r\n"},
    {"GameName", "Title=a]b,\x95\x5C\r\n", "GN[a\\]b\x95\x5C]\r\n"},
    {"Date", "Date=01/05/20]x\r\n", "DT[01/05/20\\]x]\r\n"},
    {"Score", "Winner=B,\\]0\r\n", "RE[B+\\\\\\]0]\r\n"},
    {"KomiAndHandicap", "Hdcp=]\\,\\]\r\n", "KM[\\\\\\]]\r\nHA[\\]\\\\]\r\n"},
};
// Score: "\]0" has no dot, so it keeps its 0, and both "\" and "]" gain a backslash, which gives
// RE[B+\\\]0].
INSTANTIATE_TEST_SUITE_P(Escaping, GameInformationLines, ::testing::ValuesIn(escapingCases), caseName);

// The record lists Hdcp first, yet KM comes out last: the lines follow the order of the steps, not
// the order of the record.
TEST(GameInformation, WorkedExampleConvertsByteForByte)
{
    const std::string recordText =
        "Hdcp=0,6.50\r\n"
        "PlayerB=Alpha,5d,0,\r\n"
        "PlayerW=Beta10,3k,,\r\n"
        "Place=Hall A\r\n"
        "Title=Spring League,Final,\r\n"
        "Date=01/05/20,Sunday\r\n"
        "Winner=B,3.50\r\n";
    EXPECT_EQ(convertRecord(recordText),
              "(;GM[1]FF[1]SZ[19]\r\n"
              "PB[Alpha5d]\r\n"
              "PW[Beta103k]\r\n"
              "GN[Spring LeagueFinal]\r\n"
              "DT[01/05/20]\r\n"
              "PC[Hall A]\r\n"
              "RE[B+3.5]\r\n"
              "KM[6.5]\r\n"
              ")");
}

// Records built to hit the awkward corners: every key, often repeated or buried in another line
// or value, values of commas, zeros, dots and placeholders, "]" and "\" alone and as the second
// byte of a double-byte character, lead bytes cut off by a comma, and every kind of line break.
class RecordMaker {
public:
    // std::mt19937 gives the same sequence for the same seed, so the generated records repeat on
    // each run and a failing index can be reproduced.
    explicit RecordMaker(std::uint32_t seed) : random_(seed) {}

    // Makes 0 to 13 lines. One line in five starts with 1 to 3 atoms, so its key sits inside
    // another line. One value in five is a placeholder, and the others are 0 to 8 atoms. An empty
    // line break lets the next key run on in the same line.
    std::string record()
    {
        std::string text;
        const unsigned lines = below(14);
        for (unsigned line = 0; line < lines; ++line) {
            if (below(5) == 0) {
                appendAtoms(text, 1 + below(3));
            }
            text += pick(keys);
            if (below(5) == 0) {
                text += pick(placeholders);
            } else {
                appendAtoms(text, below(9));
            }
            text += pick(lineBreaks);
        }
        return text;
    }

private:
    // Beside the nine keys the steps read, "[Data]\r\n" and "Player=" are lines that no step looks
    // for.
    static constexpr auto keys = std::to_array<std::string_view>({
        "BMemb1=", "PlayerB=", "WMemb1=", "PlayerW=", "Title=", "Date=",
        "Place=", "Winner=", "Hdcp=", "[Data]\r\n", "Player=",
    });
    static constexpr auto placeholders = std::to_array<std::string_view>({
        ",,,", ",(\x96\xA2\x93\xFC\x97\xCD),", "?,??", "(\x96\xA2\x93\xFC\x97\xCD)", ",,,,",
    });
    // Commas and zeros are listed more than once so they come up more often. The lone 0x81 is a
    // lead byte without its second byte, and the keys among the atoms put one key inside another
    // key's value.
    static constexpr auto atoms = std::to_array<std::string_view>({
        ",", ",", ",", "0", "0", "00", ".", "5", "10", "3.50", "6.5", "B", "W", "b", "T", "C", ",T",
        ",C", "?", "k", "Al", " ", "]", "\\", "[", "=", "\x83\x5C", "\x83\x5D", "\x95\x5C",
        "\xE0\x5D", "\x81", "\xA0", "Place=", "BMemb1=", "PlayerW=", "Winner=", "Hdcp=",
    });
    // CR LF makes up three of the eight, so most lines end their value. The others let a value run
    // on, or, as with CR CR LF, leave a CR inside it.
    static constexpr auto lineBreaks = std::to_array<std::string_view>({
        "\r\n", "\r\n", "\r\n", "\n", "\r", "\n\r", "\r\r\n", "",
    });

    // bound must be above zero, and the result is always below it.
    unsigned below(unsigned bound) { return static_cast<unsigned>(random_() % bound); }

    template <std::size_t N>
    std::string_view pick(const std::array<std::string_view, N>& options)
    {
        return options[below(N)];
    }

    void appendAtoms(std::string& text, unsigned count)
    {
        for (unsigned atom = 0; atom < count; ++atom) {
            text += pick(atoms);
        }
    }

    std::mt19937 random_;
};

TEST(GameInformation, RealStepsMatchStepByStepOracleOnGeneratedRecords)
{
    // Marks that the generated records must reach often, so the comparison cannot pass on
    // records that exercise nothing.
    const std::array<std::string_view, 12> marks = {
        "PB[", "PW[", "GN[]", "DT[", "PC[", "RE[B+R]", "RE[W+]", "KM[]", "HA[", "\\]", "\\\\", "\x83\x5C]\r\n",
    };
    // For each mark, counts the records whose oracle lines contain it.
    std::array<int, marks.size()> seen{};
    constexpr int records = 20000;
    RecordMaker maker(20240505);
    for (int index = 0; index < records; ++index) {
        const std::string recordText = maker.record();
        const std::string expected = testing::gameInformationStepByStep(recordText);
        // ASSERT stops at the first record that differs and prints it escaped, so its bytes can be
        // read.
        ASSERT_EQ(appendedTo("", recordText), expected)
            << "record " << index << ": " << ::testing::PrintToString(recordText);
        for (std::size_t mark = 0; mark < marks.size(); ++mark) {
            seen[mark] += expected.find(marks[mark]) != std::string::npos ? 1 : 0;
        }
    }
    for (std::size_t mark = 0; mark < marks.size(); ++mark) {
        // Each mark must appear in at least 20,000 / 400 = 50 records.
        EXPECT_GE(seen[mark], records / 400) << ::testing::PrintToString(std::string(marks[mark]));
    }
}

}  // namespace
}  // namespace ugf2sgf
