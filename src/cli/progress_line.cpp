#include "cli/progress_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace ugf2sgf {
namespace {

constexpr auto redrawInterval = std::chrono::milliseconds(100);

constexpr std::string_view lineStart = "\r";
// Erases from the cursor to the end of the screen: the rest of the line, and any rows below it
// that a narrowed window wrapped the last drawing onto.
constexpr std::string_view eraseBelow = "\x1b[J";
// The width taken when the terminal does not tell its own.
constexpr std::size_t usualColumns = 80;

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

std::string fittedProgressText(const std::string& text, std::size_t width)
{
    if (text.size() <= width) {
        return text;
    }
    const std::size_t lastWholePart = width == 0 ? std::string::npos : text.rfind(", ", width);
    return text.substr(0, lastWholePart == std::string::npos ? width : lastWholePart);
}

ProgressLine::ProgressLine(std::ostream& terminal, TerminalShape shape, std::size_t total,
                           ProgressClock::time_point start)
    : terminal_(terminal), shape_(std::move(shape)), total_(total), start_(start), drawn_(start)
{
}

std::size_t ProgressLine::width() const
{
    const unsigned columns = shape_.columns ? shape_.columns() : 0U;
    // The last column left empty: a character there would wrap the line on some terminals.
    return (columns == 0 ? usualColumns : columns) - 1;
}

void ProgressLine::update(std::size_t done, ProgressClock::time_point now)
{
    if (now - drawn_ < redrawInterval) {
        return;
    }
    const std::size_t fits = width();
    const std::string text = fittedProgressText(progressText(done, total_, now - start_), fits);
    if (shape_.takesControlSequences) {
        terminal_ << lineStart << text << eraseBelow << lineStart << std::flush;
    } else {
        // Spaces cover what a longer drawing before left, as far as the width allows.
        const std::size_t covered = std::min(shownLength_, fits);
        terminal_ << lineStart << text << std::string(covered > text.size() ? covered - text.size() : 0, ' ')
                  << std::flush;
    }
    drawn_ = now;
    shown_ = true;
    shownLength_ = text.size();
}

void ProgressLine::clear()
{
    if (!shown_) {
        return;
    }
    if (shape_.takesControlSequences) {
        terminal_ << lineStart << eraseBelow << std::flush;
    } else {
        terminal_ << lineStart << std::string(std::min(shownLength_, width()), ' ') << lineStart << std::flush;
    }
    shown_ = false;
    shownLength_ = 0;
}

}  // namespace ugf2sgf
