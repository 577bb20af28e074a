#pragma once

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

namespace ugf2sgf {

using ProgressClock = std::chrono::steady_clock;

// "1234 of 20000 records, 2468/s, 0:07 left": the records done, the rate since the start and
// the time the rest will take at that rate (left out while nothing is done).
std::string progressText(std::size_t done, std::size_t total, ProgressClock::duration elapsed);

// The progress of a run on a terminal, one line redrawn in place, at most ten times a second.
class ProgressLine {
public:
    ProgressLine(std::ostream& terminal, std::size_t total, ProgressClock::time_point start);

    // Redraws the line with the records done, unless it was drawn (or the run started) less than
    // a tenth of a second before now.
    void update(std::size_t done, ProgressClock::time_point now);

    // Takes the line away, so that a message or the summary starts on an empty line.
    void clear();

private:
    std::ostream& terminal_;
    std::size_t total_;
    ProgressClock::time_point start_;
    ProgressClock::time_point drawn_;
    bool shown_ = false;
};

}  // namespace ugf2sgf
