#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ugf2sgf {

using ProgressClock = std::chrono::steady_clock;

// The parts of the line, in the user's language: "1234 of 20000 records", then, once a record is
// done, the rate since the start ("2468/s") and the time the rest will take at that rate
// ("0:07 left").
std::vector<std::string> progressParts(std::size_t done, std::size_t total, ProgressClock::duration elapsed);

// The columns a UTF-8 text takes on a terminal: one for an ASCII character and two for any other,
// as many as the widest take, so that a text of that count never wraps.
std::size_t terminalColumns(std::string_view text);

// What a progress line needs to know of its terminal.
struct TerminalShape {
    std::function<unsigned()> columns;  // the width now, read at each redraw; 0 when not known
    bool takesControlSequences = true;  // false for a "dumb" one: the line is redrawn with spaces
};

// The parts joined by separator in at most width columns: whole parts while they fit, or else
// the first part's beginning, cut after its last word that fits, or after its last character
// that fits where not even its first word does; never inside a UTF-8 sequence.
std::string fittedProgressText(std::span<const std::string> parts, std::string_view separator, std::size_t width);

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
    std::size_t shownColumns_ = 0;
};

}  // namespace ugf2sgf
