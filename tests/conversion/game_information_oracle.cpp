#include "conversion/game_information_oracle.h"

#include <optional>

namespace ugf2sgf::testing {
namespace {

using Text = std::string;
using Position = long long;

Position length(const Text& text)
{
    return static_cast<Position>(text.size());
}

// 1-based position of the first occurrence, or 0; a naive scan on purpose.
Position positionOf(const Text& pattern, const Text& text)
{
    if (pattern.empty() || pattern.size() > text.size()) {
        return 0;
    }
    for (std::size_t at = 0; at + pattern.size() <= text.size(); ++at) {
        if (text.compare(at, pattern.size(), pattern) == 0) {
            return static_cast<Position>(at) + 1;
        }
    }
    return 0;
}

Text substring(const Text& text, Position start, Position count)
{
    if (start < 1) {
        start = 1;
    }
    if (count <= 0 || start > length(text)) {
        return {};
    }
    return text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(count));
}

Text deleteByte(const Text& text, Position at)
{
    return substring(text, 1, at - 1) + substring(text, at + 1, length(text) - at);
}

Text lastByte(const Text& text)
{
    return substring(text, length(text), 1);
}

std::optional<Text> valueOf(const Text& record, const Text& key)
{
    const Position p = positionOf(key, record);
    if (p == 0) {
        return std::nullopt;
    }
    const Position k = length(key);
    const Text rest = substring(record, p + k, length(record) - p - k + 1);
    const Position q = positionOf("\r\n", rest);
    if (q > 1) {
        return substring(rest, 1, q - 1);
    }
    return std::nullopt;
}

bool isLead(unsigned char byte)
{
    return (0x81 <= byte && byte <= 0x9F) || (0xE0 <= byte && byte <= 0xFC);
}

Text escaped(const Text& value)
{
    Text out;
    Position i = 1;
    while (i <= length(value)) {
        const Text byte = substring(value, i, 1);
        if (isLead(static_cast<unsigned char>(byte[0])) && i == length(value)) {
            out += "?";
            i += 1;
        } else if (isLead(static_cast<unsigned char>(byte[0]))) {
            out += substring(value, i, 2);
            i += 2;
        } else {
            if (byte == "]" || byte == "\\") {
                out += "\\";
            }
            out += byte;
            i += 1;
        }
    }
    return out;
}

void appendLine(Text& out, const Text& identifier, const Text& value)
{
    out += identifier + "[" + escaped(value) + "]\r\n";
}

bool onlyZeros(const Text& field)
{
    for (Position i = 1; i <= length(field); ++i) {
        if (substring(field, i, 1) != "0") {
            return false;
        }
    }
    return true;
}

Text droppingOneTrailingZero(const Text& number)
{
    if (length(number) > 0 && positionOf(".", number) > 0 && lastByte(number) == "0") {
        return deleteByte(number, length(number));
    }
    return number;
}

void player(const Text& record, const Text& memberKey, const Text& plainKey, const Text& identifier,
            Text& out)
{
    if (positionOf(memberKey, record) > 0) {
        const auto value = valueOf(record, memberKey);
        if (value && *value != ",,,") {
            appendLine(out, identifier, *value);
        }
        return;
    }
    auto value = valueOf(record, plainKey);
    if (!value || *value == ",,,") {
        return;
    }
    Text joined;
    Text rest = *value;
    for (;;) {
        const Position c = positionOf(",", rest);
        const Text field = c == 0 ? rest : substring(rest, 1, c - 1);
        if (!onlyZeros(field)) {
            joined += field;
        }
        if (c == 0) {
            break;
        }
        rest = substring(rest, c + 1, length(rest) - c);
    }
    appendLine(out, identifier, joined);
}

void gameName(const Text& record, Text& out)
{
    auto value = valueOf(record, "Title=");
    if (!value || *value == ",(\x96\xA2\x93\xFC\x97\xCD),") {
        return;
    }
    for (Position c = positionOf(",", *value); c > 0; c = positionOf(",", *value)) {
        *value = deleteByte(*value, c);
    }
    appendLine(out, "GN", *value);
}

void date(const Text& record, Text& out)
{
    auto value = valueOf(record, "Date=");
    if (!value || length(*value) <= 5) {
        return;
    }
    const Position c = positionOf(",", *value);
    if (c > 1) {
        *value = substring(*value, 1, c - 1);
    }
    appendLine(out, "DT", *value);
}

void place(const Text& record, Text& out)
{
    if (const auto value = valueOf(record, "Place=")) {
        appendLine(out, "PC", *value);
    }
}

void result(const Text& record, Text& out)
{
    const auto value = valueOf(record, "Winner=");
    if (!value || *value == "?,??") {
        return;
    }
    const Position c = positionOf(",", *value);
    if (c <= 1) {
        return;
    }
    const Text colour = substring(*value, 1, 1) == "B" ? "B" : "W";
    if (positionOf(",T", *value) > 0 || positionOf(",C", *value) > 0) {
        appendLine(out, "RE", colour + "+R");
        return;
    }
    const Text score = substring(*value, c + 1, length(*value) - c);
    appendLine(out, "RE", colour + "+" + droppingOneTrailingZero(score));
}

void komiAndHandicap(const Text& record, Text& out)
{
    const auto value = valueOf(record, "Hdcp=");
    if (!value) {
        return;
    }
    const Position c = positionOf(",", *value);
    if (c <= 1) {
        return;
    }
    const Text komi = substring(*value, c + 1, length(*value) - c);
    appendLine(out, "KM", droppingOneTrailingZero(komi));
    const Text handicap = substring(*value, 1, c - 1);
    if (handicap != "0") {
        appendLine(out, "HA", handicap);
    }
}

}  // namespace

std::string gameInformationStepByStep(std::string_view recordText)
{
    const Text record(recordText);
    Text out;
    player(record, "BMemb1=", "PlayerB=", "PB", out);
    player(record, "WMemb1=", "PlayerW=", "PW", out);
    gameName(record, out);
    date(record, out);
    place(record, out);
    result(record, out);
    komiAndHandicap(record, out);
    return out;
}

}  // namespace ugf2sgf::testing
