#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace ugf2sgf {
namespace {

using namespace std::chrono_literals;

TEST(ProgressText, GivesTheRecordsDoneTheRateAndTheTimeLeft)
{
    struct Case {
        std::size_t done, total;
        ProgressClock::duration elapsed;
        std::string text;
    };
    const Case cases[] = {
        {0, 20000, 0s, "0 of 20000 records"},
        {0, 20000, 3s, "0 of 20000 records"},
        {500, 2000, 1s, "500 of 2000 records, 500/s, 0:03 left"},
        {1000, 3000, 400ms, "1000 of 3000 records, 2500/s, 0:01 left"},
        {2000, 2000, 4s, "2000 of 2000 records, 500/s, 0:00 left"},
        {10, 1000, 5s, "10 of 1000 records, 2/s, 8:15 left"},
        {1, 10000, 1s, "1 of 10000 records, 1/s, 2:46:39 left"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(progressText(c.done, c.total, c.elapsed), c.text);
    }
}

TEST(ProgressLine, IsRedrawnInPlaceAtMostTenTimesASecondAndTakenAway)
{
    std::ostringstream terminal;
    const ProgressClock::time_point start{};
    ProgressLine line(terminal, 100, start);

    line.update(1, start + 99ms);
    line.clear();
    EXPECT_EQ(terminal.str(), "") << "nothing drawn in the first tenth of a second, nothing to clear";

    line.update(10, start + 100ms);
    EXPECT_EQ(terminal.str(), "\r10 of 100 records, 100/s, 0:01 left\x1b[K");
    terminal.str("");
    line.update(20, start + 199ms);
    EXPECT_EQ(terminal.str(), "");
    line.update(50, start + 200ms);
    EXPECT_EQ(terminal.str(), "\r50 of 100 records, 250/s, 0:01 left\x1b[K");

    terminal.str("");
    line.clear();
    line.clear();
    EXPECT_EQ(terminal.str(), "\r\x1b[K");
}

}  // namespace
}  // namespace ugf2sgf
