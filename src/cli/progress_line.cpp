#include "cli/progress_line.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace ugf2sgf {
namespace {

constexpr auto redrawInterval = std::chrono::milliseconds(100);

// Back to the line's start; "\x1b[K" erases what a longer line before left.
constexpr std::string_view lineStart = "\r";
constexpr std::string_view eraseToEnd = "\x1b[K";

std::string clockTime(double seconds)
{
    const auto whole = static_cast<long long>(std::ceil(seconds));
    std::array<char, 32> text{};
    if (whole >= 3600) {
        std::snprintf(text.data(), text.size(), "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    } else {
        std::snprintf(text.data(), text.size(), "%lld:%02lld", whole / 60, whole % 60);
    }
    return text.data();
}

}  // namespace

std::string progressText(std::size_t done, std::size_t total, ProgressClock::duration elapsed)
{
    std::string text = std::to_string(done) + " of " + std::to_string(total) + " records";
    const double seconds = std::chrono::duration<double>(elapsed).count();
    if (done == 0 || seconds <= 0) {
        return text;
    }
    const double rate = static_cast<double>(done) / seconds;
    text += ", " + std::to_string(std::llround(rate)) + "/s, ";
    text += clockTime(static_cast<double>(total - done) / rate) + " left";
    return text;
}

ProgressLine::ProgressLine(std::ostream& terminal, std::size_t total, ProgressClock::time_point start)
    : terminal_(terminal), total_(total), start_(start), drawn_(start)
{
}

void ProgressLine::update(std::size_t done, ProgressClock::time_point now)
{
    if (now - drawn_ < redrawInterval) {
        return;
    }
    terminal_ << lineStart << progressText(done, total_, now - start_) << eraseToEnd << std::flush;
    drawn_ = now;
    shown_ = true;
}

void ProgressLine::clear()
{
    if (shown_) {
        terminal_ << lineStart << eraseToEnd << std::flush;
        shown_ = false;
    }
}

}  // namespace ugf2sgf
