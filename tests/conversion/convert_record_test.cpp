/*
 * Checks convertRecord on records that give neither game information nor moves, and how SgfOutput
 * cuts its text into pieces for an SgfSink. PieceLog stands in for the sink and records each piece
 * and the finish. The tests expect each piece but the last to be of the chosen size, the opening
 * whole in the first piece, no empty piece, and one finish that comes after every piece.
 */
#include "conversion/convert_record.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <string_view>
#include <vector>

namespace ugf2sgf {
namespace {

constexpr std::string_view emptyRecordOutput = "(;GM[1]FF[1]SZ[19]\r\n)";

TEST(ConvertRecord, GivesTheOpeningAndClosingForARecordWithoutGameInformationOrMoves)
{
    const std::string_view recordTexts[] = {
        "",
        "[Header]\r\nLang=JP\r\nComment=nothing we read\r\n",
        "[Data]",                    // the marker without its line break
        "[DATA]\r\nPD,B1,0\r\n",     // the marker in other letter cases
        "Place=\r\nTitle=",          // keys without values
    };
    // Each text must give only the opening and the closing, including the upper-case marker with a
    // move line after it.
    for (const auto recordText : recordTexts) {
        const std::string sgfText = convertRecord(recordText);
        EXPECT_EQ(sgfText, emptyRecordOutput) << recordText;
    }
    // Counted as ( ; GM[1] FF[1] SZ[19] CR LF ), that is 1 + 1 + 5 + 5 + 6 + 2 + 1 = 21 bytes.
    EXPECT_EQ(emptyRecordOutput.size(), 21u);
}

// Records the pieces as they come, and the finish after them.
class PieceLog : public SgfSink {
public:
    void write(std::string_view piece) override
    {
        // EXPECT rather than ASSERT, so a call in the wrong order is reported and the run goes on.
        EXPECT_FALSE(finished) << "a piece after the finish";
        pieces.emplace_back(piece);
    }
    void finish() override
    {
        EXPECT_FALSE(finished) << "finished twice";
        finished = true;
    }
    std::vector<std::string> pieces;
    bool finished = false;
};

TEST(SgfOutput, PassesTheTextOnInPiecesOfItsSizeWithTheOpeningWholeInTheFirst)
{
    // Each of the 300 "]" is escaped to two bytes, so the place line alone passes 600 bytes and
    // the text spans several pieces.
    std::string recordText = "[Header]\r\nPlace=" + std::string(300, ']') + "\r\n[Data]\r\n";
    for (int move = 0; move < 100; ++move) {
        recordText += "PD,B1,0\r\n";
    }
    const std::string whole = convertRecord(recordText);
    ASSERT_GT(whole.size(), 3 * SgfOutput::smallestPieceSize);

    // A size of 0 is below the smallest, so the check below expects smallestPieceSize pieces for
    // it.
    for (const std::size_t pieceSize : {std::size_t{0}, SgfOutput::smallestPieceSize, std::size_t{100}, std::size_t{4096}}) {
        PieceLog log;
        SgfOutput output(log, pieceSize);
        appendSgfText(recordText, output);
        // Checked before finish: whatever the sink holds by then must already begin with the whole
        // opening.
        EXPECT_TRUE(log.pieces.empty() || log.pieces.front().starts_with(sgfOpening));
        output.finish();
        ASSERT_TRUE(log.finished);
        ASSERT_FALSE(log.pieces.empty());
        std::string joined;
        const std::size_t expectedSize = std::max(pieceSize, SgfOutput::smallestPieceSize);
        for (std::size_t n = 0; n < log.pieces.size(); ++n) {
            // Only the last piece may be shorter than the expected size.
            if (n + 1 < log.pieces.size()) {
                EXPECT_EQ(log.pieces[n].size(), expectedSize) << "piece " << n << " of " << pieceSize;
            }
            joined += log.pieces[n];
        }
        EXPECT_TRUE(log.pieces.front().starts_with(sgfOpening));
        EXPECT_EQ(joined, whole) << "pieces of " << pieceSize;
    }
}

TEST(SgfOutput, PassesNoEmptyPieceAndFinishesAnEmptyText)
{
    PieceLog log;
    SgfOutput output(log);
    output.finish();
    EXPECT_TRUE(log.pieces.empty());
    EXPECT_TRUE(log.finished);
}

}  // namespace
}  // namespace ugf2sgf
