#include "toolkit/busy_input.h"

namespace ugf2sgf::toolkit {
namespace {

// Both clocks are read in whole milliseconds: the input stamped in a span's last two is taken, so
// that none made after it is dropped.
constexpr std::uint32_t clockSlack = 2;

}  // namespace

void BusyInput::begin()
{
    ++spans_;
}

void BusyInput::end(Clock::time_point now)
{
    if (--spans_ > 0 || !lastStamp_) {
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastTaken_).count();
    dropsUpTo_ = static_cast<std::uint32_t>(*lastStamp_ + static_cast<std::uint32_t>(elapsed) - clockSlack);
}

bool BusyInput::takes(const UserInput& input, Clock::time_point now)
{
    if (input.doubleClick) {
        return false;
    }
    if (input.stamp == 0) {
        return spans_ == 0;
    }
    if (spans_ > 0) {
        return false;
    }
    if (dropsUpTo_) {
        // Later or earlier on a clock that wraps: the difference read as signed.
        if (static_cast<std::int32_t>(*dropsUpTo_ - input.stamp) >= 0) {
            return false;
        }
        dropsUpTo_.reset();
    }
    lastStamp_ = input.stamp;
    lastTaken_ = now;
    return true;
}

}  // namespace ugf2sgf::toolkit
