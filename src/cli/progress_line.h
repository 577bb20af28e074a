#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace ugf2sgf {

using ProgressClock = std::chrono::steady_clock;

// "1234 of 20000 records, 2468/s, 0:07 left": the records done, the rate since the start and
// the time the rest will take at that rate (left out while nothing is done).
std::string progressText(std::size_t done, std::size_t total, ProgressClock::duration elapsed);

// What a progress line needs to know of its terminal.
struct TerminalShape {
    std::function<unsigned()> columns;  // the width now, read at each redraw; 0 when not known
    bool takesControlSequences = true;  // false for a "dumb" one: the line is redrawn with spaces
};

// The text cut to at most width bytes: whole parts ("N of M records", the rate, the time left)
// while they fit, or the first part's beginning.
std::string fittedProgressText(const std::string& text, std::size_t width);

// The progress of a run on a terminal, one line redrawn in place, at most ten times a second.
// Each drawing fits the terminal's width at that moment, one column short of it, so that it never
// wraps. Where the terminal takes control sequences the cursor rests at the line's start and each
// drawing erases everything below it: when a narrowed window wraps the last drawing, the next one
// leaves none of it.
class ProgressLine {
public:
    ProgressLine(std::ostream& terminal, TerminalShape shape, std::size_t total, ProgressClock::time_point start);

    // Redraws the line with the records done, unless it was drawn (or the run started) less than
    // a tenth of a second before now.
    void update(std::size_t done, ProgressClock::time_point now);

    // Takes the line away, so that a message or the summary starts on an empty line.
    void clear();

private:
    std::size_t width() const;

    std::ostream& terminal_;
    TerminalShape shape_;
    std::size_t total_;
    ProgressClock::time_point start_;
    ProgressClock::time_point drawn_;
    bool shown_ = false;
    std::size_t shownLength_ = 0;
};

}  // namespace ugf2sgf
