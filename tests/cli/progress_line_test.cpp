/*
 * Tests the progress display. progressParts turns records done, total and elapsed time into a
 * count, a rate and the time left. fittedProgressText joins those parts with a separator and
 * shortens them to a column width, and terminalColumns measures text in terminal columns.
 * ProgressLine draws the fitted text over one terminal line at most every tenth of a second, sized
 * to the width TerminalShape reports at that moment, and clear takes it away.
 */
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ugf2sgf {
namespace {

using namespace std::chrono_literals;

// The rate is done over elapsed, and the time left is what remains over that rate, rounded up. For
// example, 1000 in 0.4 s is 2500/s, and 2000 left take 0.8 s, shown as 0:01; 10 in 5 s is 2/s, and
// 990 left take 495 s, shown as 8:15. With nothing done, only the count shows.
TEST(ProgressText, GivesTheRecordsDoneTheRateAndTheTimeLeft)
{
    struct Case {
        std::size_t done, total;
        ProgressClock::duration elapsed;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {0, 20000, 0s, {"0 of 20000 records"}},
        {0, 20000, 3s, {"0 of 20000 records"}},
        {0, 1, 1s, {"0 of 1 record"}},
        {500, 2000, 1s, {"500 of 2000 records", "500/s", "0:03 left"}},
        {1000, 3000, 400ms, {"1000 of 3000 records", "2500/s", "0:01 left"}},
        {2000, 2000, 4s, {"2000 of 2000 records", "500/s", "0:00 left"}},
        {10, 1000, 5s, {"10 of 1000 records", "2/s", "8:15 left"}},
        {1, 10000, 1s, {"1 of 10000 records", "1/s", "2:46:39 left"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progressParts(c.done, c.total, c.elapsed), c.parts);
    }
}

const TerminalShape eightyColumns{.columns = [] { return 80U; }};

TEST(ProgressLine, IsRedrawnInPlaceAtMostTenTimesASecondAndTakenAway)
{
    std::ostringstream terminal;
    const ProgressClock::time_point start{};
    ProgressLine line(terminal, eightyColumns, 100, start);

    // A drawing needs a tenth of a second since start, or since the last drawing. At 99 ms nothing
    // is drawn, and clear with nothing drawn writes nothing.
    line.update(1, start + 99ms);
    line.clear();
    EXPECT_EQ(terminal.str(), "") << "nothing drawn in the first tenth of a second, nothing to clear";

    line.update(10, start + 100ms);
    EXPECT_EQ(terminal.str(), "\r10 of 100 records, 100/s, 0:01 left\x1b[J\r");
    terminal.str("");
    // 199 ms is only 99 ms after the last drawing, so nothing is drawn; 200 ms draws 50 over 0.2
    // s, which is 250/s.
    line.update(20, start + 199ms);
    EXPECT_EQ(terminal.str(), "");
    line.update(50, start + 200ms);
    EXPECT_EQ(terminal.str(), "\r50 of 100 records, 250/s, 0:01 left\x1b[J\r");

    terminal.str("");
    // Clear erases once; a second clear, with nothing on the line, writes nothing.
    line.clear();
    line.clear();
    EXPECT_EQ(terminal.str(), "\r\x1b[J");
}

TEST(ProgressText, IsFittedByWholePartsOrCutAfterAWord)
{
    const std::vector<std::string> parts{"1000 of 3000 records", "2500/s", "0:01 left"};
    const std::string whole = "1000 of 3000 records, 2500/s, 0:01 left";
    // Whole trailing parts go first, with their separator. When the first part alone is too wide,
    // it is cut after its last word that fits, and a first word wider than the width is cut to the
    // width: 3 columns give 100.
    const std::pair<std::size_t, std::string> cases[] = {
        {100, whole},
        {whole.size(), whole},
        {whole.size() - 1, "1000 of 3000 records, 2500/s"},
        {28, "1000 of 3000 records, 2500/s"},
        {27, "1000 of 3000 records"},
        {20, "1000 of 3000 records"},
        {19, "1000 of 3000"},
        {12, "1000 of 3000"},
        {11, "1000 of"},
        {5, "1000"},
        {3, "100"},
        {1, "1"},
        {0, ""},
    };
    for (const auto& [width, fitted] : cases) {
        EXPECT_EQ(fittedProgressText(parts, ", ", width), fitted) << width << " columns";
    }
}

// A Japanese line, as the catalogue has it: each kana or kanji takes two columns and three bytes.
const std::vector<std::string> japaneseParts{"棋譜 3000 個中 1000 個", "毎秒 2500 個", "残り 0:01"};

TEST(ProgressText, InJapaneseIsFittedInColumnsAndCutBetweenCharacters)
{
    const std::string whole = "棋譜 3000 個中 1000 個、毎秒 2500 個、残り 0:01";
    EXPECT_EQ(terminalColumns(whole), 47U);
    // Each kana or kanji counts two columns, the separator too. The first part takes 22 and the
    // second 12, so two parts need 36 columns, and 35 keeps only one.
    const std::pair<std::size_t, std::string> cases[] = {
        {47, whole},
        {46, "棋譜 3000 個中 1000 個、毎秒 2500 個"},
        {35, "棋譜 3000 個中 1000 個"},
        {22, "棋譜 3000 個中 1000 個"},
        {21, "棋譜 3000 個中 1000"},
        {13, "棋譜 3000"},
        {9, "棋譜 3000"},
        {8, "棋譜"},
        {3, "棋"},
        {1, ""},
    };
    for (const auto& [width, fitted] : cases) {
        EXPECT_EQ(fittedProgressText(japaneseParts, "、", width), fitted) << width << " columns";
    }
}

TEST(ProgressText, IsNeverCutInsideACharacterNorWiderThanTheWidth)
{
    const std::string whole = fittedProgressText(japaneseParts, "、", 100);
    // Every width from 0 to the whole text's columns is tried. The fitted text never exceeds the
    // width, is a prefix of the whole, and is never followed by a UTF-8 continuation byte, one
    // whose top bits are 10.
    for (std::size_t width = 0; width <= terminalColumns(whole); ++width) {
        const std::string fitted = fittedProgressText(japaneseParts, "、", width);
        EXPECT_LE(terminalColumns(fitted), width);
        ASSERT_TRUE(whole.starts_with(fitted)) << width << " columns: " << fitted;
        if (fitted.size() < whole.size()) {
            EXPECT_NE(static_cast<unsigned char>(whole[fitted.size()]) & 0xC0, 0x80)
                << width << " columns: cut inside a character after " << fitted;
        }
    }
}

// The drawings' texts, as a terminal shows them: what lies between a line's start and the next
// control byte.
std::vector<std::string> drawnTexts(const std::string& output)
{
    std::vector<std::string> texts;
    // Each CR starts a text that runs to the next CR or ESC. A CR directly before ESC, or a final
    // CR, gives an empty text and is skipped.
    for (std::size_t at = output.find('\r'); at != std::string::npos; at = output.find('\r', at + 1)) {
        const std::size_t end = output.find_first_of("\r\x1b", at + 1);
        if (std::string text = output.substr(at + 1, end - at - 1); !text.empty()) {
            texts.push_back(text);
        }
    }
    return texts;
}

TEST(ProgressLine, FitsTheWidthOfEachMomentOneColumnShort)
{
    unsigned columns = 80;
    std::ostringstream terminal;
    const ProgressClock::time_point start{};
    ProgressLine line(terminal, {.columns = [&columns] { return columns; }}, 20000, start);
    // Wide, then a window narrowed to 20 columns in the middle of the run, then one the terminal
    // does not tell (taken as 80), then 1.
    const std::pair<unsigned, std::size_t> widths[] = {{80, 79}, {20, 19}, {0, 79}, {1, 0}};
    for (std::size_t n = 0; n < std::size(widths); ++n) {
        columns = widths[n].first;
        terminal.str("");
        // Each step adds 1000 records and a second, so every update is past the tenth-of-a-second
        // limit and draws.
        line.update(1000 * (n + 1), start + std::chrono::seconds(n + 1));
        for (const std::string& text : drawnTexts(terminal.str())) {
            EXPECT_LE(text.size(), widths[n].second) << columns << " columns: " << text;
        }
        EXPECT_TRUE(terminal.str().ends_with("\x1b[J\r")) << "everything below erased, the cursor at the line's start";
    }
}

TEST(ProgressLine, SendsNoControlSequenceToADumbTerminal)
{
    unsigned columns = 80;
    std::ostringstream terminal;
    const ProgressClock::time_point start{};
    ProgressLine line(terminal, {.columns = [&columns] { return columns; }, .takesControlSequences = false}, 100, start);
    // Without control sequences the line is only overwritten: a CR, then the text, padded with
    // spaces where the previous drawing was longer.
    line.update(10, start + 1s);
    EXPECT_EQ(terminal.str(), "\r10 of 100 records, 10/s, 0:09 left");
    terminal.str("");
    // The new text takes 33 columns against the last drawing's 34, so one space follows it.
    line.update(99, start + 99s);
    EXPECT_EQ(terminal.str(), "\r99 of 100 records, 1/s, 0:01 left ") << "a space covers the longer drawing's end";
    terminal.str("");
    // The new text takes 18 columns; padding stops at the 19 columns the narrowed terminal allows,
    // so only one space is added though the last drawing took 33.
    columns = 20;
    line.update(100, start + 100s);
    EXPECT_EQ(terminal.str(), "\r100 of 100 records ") << "no wider than the terminal now is, 19 columns";
    terminal.str("");
    // Clear overwrites the last text's 18 columns with spaces and returns to the line's start.
    line.clear();
    EXPECT_EQ(terminal.str(), "\r" + std::string(18, ' ') + "\r");
}

}  // namespace
}  // namespace ugf2sgf
