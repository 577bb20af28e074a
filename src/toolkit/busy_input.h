#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace ugf2sgf::toolkit {

// One of the user's clicks, keys or drops on a form, as the window system gives it.
struct UserInput {
    // When the window system took it, in its milliseconds, which wrap at 2^32; 0: not stamped.
    std::uint32_t stamp = 0;
    // The second press of a double-click.
    bool doubleClick = false;
};

// Which of the user's input a form takes around the spans in which one of its handlers runs
// without handling events. Input made during such a span waits in the window system's queue and
// would reach the form after it, acting on what the form shows then: a double-click on a button
// that converts and then quits would quit. So the input stamped before the span's end is dropped,
// the end told on the window system's clock as it ran beside this one since the last input taken
// (less the two milliseconds that the clocks cannot tell apart); input without a stamp is dropped
// while the span lasts. The second press of a double-click is
// never taken: a double-click is one click.
class BusyInput {
public:
    using Clock = std::chrono::steady_clock;

    void begin();
    void end(Clock::time_point now);
    bool takes(const UserInput& input, Clock::time_point now);

private:
    int spans_ = 0;
    // The stamp of the last input taken, and when it was taken on this clock.
    std::optional<std::uint32_t> lastStamp_;
    Clock::time_point lastTaken_;
    // Input stamped up to this is dropped, until the first stamped later.
    std::optional<std::uint32_t> dropsUpTo_;
};

}  // namespace ugf2sgf::toolkit
