/*
 * Shows a -r run's progress on err as one line rewritten in place. progressParts builds the line's
 * parts from the count and the elapsed time. fittedProgressText joins as many of them as fit the
 * width, measuring with terminalColumns, and ProgressLine::update writes the result after a
 * carriage return. Where the terminal takes control sequences, everything after the text is
 * erased; otherwise trailing spaces cover a longer earlier drawing, which is why shownColumns_ is
 * kept. clear must come before any other text on that terminal.
 */
#include "cli/progress_line.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <utility>

#include "platform/translation.h"

namespace ugf2sgf {
namespace {

// drawn_ starts at the run's start, so no drawing appears in the run's first tenth of a second
// either.
constexpr auto redrawInterval = std::chrono::milliseconds(100);

// A carriage return brings the cursor back to column zero without starting a new line, so each
// drawing overwrites the one before.
constexpr std::string_view lineStart = "\r";
// Erases from the cursor to the end of the screen: the rest of the line, and any rows below it
// that a narrowed window wrapped the last drawing onto.
constexpr std::string_view eraseBelow = "\x1b[J";
// The width taken when the terminal does not tell its own.
constexpr std::size_t usualColumns = 80;
// What stands between two parts of the line.
constexpr const char* partSeparator = platform::toTranslate(", ");

std::string clockTime(double seconds)
{
    // Rounded up, so any fraction of a second left shows as "0:01". Example: 3725 seconds give
    // "1:02:05", and 125 seconds give "2:05".
    const auto whole = static_cast<long long>(std::ceil(seconds));
    std::array<char, 32> text{};
    if (whole >= 3600) {
        std::snprintf(text.data(), text.size(), "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    } else {
        std::snprintf(text.data(), text.size(), "%lld:%02lld", whole / 60, whole % 60);
    }
    return text.data();
}

bool continuesCharacter(char byte)
{
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

std::size_t columnsOfCharacter(char leadByte)
{
    return static_cast<unsigned char>(leadByte) < 0x80 ? 1 : 2;
}

// The text's beginning in at most width columns, cut after a word where the cut would split one.
std::string_view cutToColumns(std::string_view text, std::size_t width)
{
    std::size_t end = 0;
    // Walks whole characters: a lead byte's columns are added first, and the loop stops before a
    // character that would pass width. end therefore never falls inside a UTF-8 sequence.
    for (std::size_t columns = 0; end < text.size();) {
        columns += columnsOfCharacter(text[end]);
        if (columns > width) {
            break;
        }
        do {
            ++end;
        } while (end < text.size() && continuesCharacter(text[end]));
    }
    if (end == text.size()) {
        return text;
    }
    // A cut inside a word moves back to the last space before it; where there is no such space, or
    // only one at 0, the cut stays where it is. Example: "12 of 20 records" in 10 columns stops at
    // the "e" and becomes "12 of 20".
    if (text[end] != ' ') {
        if (const std::size_t space = text.rfind(' ', end); space != std::string_view::npos && space > 0) {
            end = space;
        }
    }
    // Trailing spaces are dropped, so the line never ends in blanks.
    while (end > 0 && text[end - 1] == ' ') {
        --end;
    }
    return text.substr(0, end);
}

}  // namespace

std::vector<std::string> progressParts(std::size_t done, std::size_t total, ProgressClock::duration elapsed)
{
    std::vector<std::string> parts{platform::withValues(
        platform::translatedPlural("{done} of {total} record", "{done} of {total} records", total),
        {{"{done}", std::to_string(done)}, {"{total}", std::to_string(total)}})};
    const double seconds = std::chrono::duration<double>(elapsed).count();
    // Without a finished record or any elapsed time there is no rate to divide by, so only the
    // count is shown.
    if (done == 0 || seconds <= 0) {
        return parts;
    }
    const double rate = static_cast<double>(done) / seconds;
    // Example: 1234 records in 0.5 s give "2468/s". The 18766 left of 20000 then take about 7.6 s,
    // shown as "0:08".
    parts.push_back(platform::withValues(platform::translated("{rate}/s"), {{"{rate}", std::to_string(std::llround(rate))}}));
    parts.push_back(platform::withValues(platform::translated("{time} left"),
                                         {{"{time}", clockTime(static_cast<double>(total - done) / rate)}}));
    return parts;
}

std::size_t terminalColumns(std::string_view text)
{
    // Counts as cutToColumns does, lead bytes only, so that cutting and measuring agree.
    return std::transform_reduce(text.begin(), text.end(), std::size_t{0}, std::plus<>(), [](char byte) {
        return continuesCharacter(byte) ? 0 : columnsOfCharacter(byte);
    });
}

std::string fittedProgressText(std::span<const std::string> parts, std::string_view separator, std::size_t width)
{
    if (parts.empty()) {
        return {};
    }
    std::string text(cutToColumns(parts.front(), width));
    // A first part shorter after the cut was too wide: nothing else can follow it.
    if (text.size() < parts.front().size()) {
        return text;
    }
    for (const std::string& part : parts.subspan(1)) {
        std::string longer = text;
        longer.append(separator).append(part);
        // The first later part that does not fit ends the line, even where a shorter one after it
        // would fit.
        if (terminalColumns(longer) > width) {
            break;
        }
        text = std::move(longer);
    }
    return text;
}

ProgressLine::ProgressLine(std::ostream& terminal, TerminalShape shape, std::size_t total,
                           ProgressClock::time_point start)
    : terminal_(terminal), shape_(std::move(shape)), total_(total), start_(start), drawn_(start)
{
}

std::size_t ProgressLine::width() const
{
    // Read anew at each call, so a resized window counts at the next drawing. Example: 120 columns
    // give 119, and an unknown width gives 79.
    const unsigned columns = shape_.columns ? shape_.columns() : 0U;
    // The last column left empty: a character there would wrap the line on some terminals.
    return (columns == 0 ? usualColumns : columns) - 1;
}

void ProgressLine::update(std::size_t done, ProgressClock::time_point now)
{
    // Returning early leaves drawn_ alone, so the interval still counts from the last real
    // drawing.
    if (now - drawn_ < redrawInterval) {
        return;
    }
    const std::size_t fits = width();
    const std::string text =
        fittedProgressText(progressParts(done, total_, now - start_), platform::translated(partSeparator), fits);
    const std::size_t columns = terminalColumns(text);
    if (shape_.takesControlSequences) {
        // After the erase, a second carriage return leaves the cursor at the line's start, ready
        // for the next drawing.
        terminal_ << lineStart << text << eraseBelow << lineStart << std::flush;
    } else {
        // Spaces cover what a longer drawing before left, as far as the width allows.
        const std::size_t covered = std::min(shownColumns_, fits);
        terminal_ << lineStart << text << std::string(covered > columns ? covered - columns : 0, ' ') << std::flush;
    }
    drawn_ = now;
    shown_ = true;
    // What the next drawing or clear has to cover.
    shownColumns_ = columns;
}

void ProgressLine::clear()
{
    // Nothing is written when nothing was drawn since the last clear, so calling clear before
    // every message costs nothing.
    if (!shown_) {
        return;
    }
    if (shape_.takesControlSequences) {
        terminal_ << lineStart << eraseBelow << std::flush;
    } else {
        // Spaces over the old text, then a carriage return, so that the next text starts at column
        // zero.
        terminal_ << lineStart << std::string(std::min(shownColumns_, width()), ' ') << lineStart << std::flush;
    }
    shown_ = false;
    shownColumns_ = 0;
}

}  // namespace ugf2sgf
