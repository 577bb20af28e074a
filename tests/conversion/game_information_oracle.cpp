/*
 * Restates the seven game-information steps with plain text calls. Each step appends CR LF-ended
 * property lines to one output in the fixed order PB, PW, GN, DT, PC, RE, KM, HA, whatever order
 * the keys have in the record. Positions are 1-based, and a position of 0 from positionOf is read
 * as not found. Every step reads through valueOf and writes through appendLine, so all of them
 * share the same key finding and escaping.
 */
#include "conversion/game_information_oracle.h"

#include <optional>

#include "conversion/literal_text.h"

namespace ugf2sgf::testing {
namespace {

using Text = std::string;

// Joins the parts before and after the 1-based position at, which drops that one byte.
Text deleteByte(const Text& text, Position at)
{
    return substring(text, 1, at - 1) + substring(text, at + 1, lengthOf(text) - at);
}

Text lastByte(const Text& text)
{
    return substring(text, lengthOf(text), 1);
}

std::optional<Text> valueOf(const Text& record, const Text& key)
{
    // The first occurrence anywhere counts, even inside another line or inside a longer key such
    // as MyPlace=.
    const Position p = positionOf(key, record);
    if (p == 0) {
        return std::nullopt;
    }
    const Position k = lengthOf(key);
    const Text rest = substring(record, p + k, lengthOf(record) - p - k + 1);
    const Position q = positionOf("\r\n", rest);
    // For "Place=Hall\r\n": p = 1, k = 6, rest is "Hall\r\n" and q = 5, which gives "Hall". An
    // empty value (q = 1) or a value with no CR LF after it (q = 0) gives nothing.
    if (q > 1) {
        return substring(rest, 1, q - 1);
    }
    return std::nullopt;
}

void appendLine(Text& out, const Text& identifier, const Text& value)
{
    out += identifier + "[" + escaped(value) + "]\r\n";
}

bool onlyZeros(const Text& field)
{
    // An empty field also counts as all zeros, and dropping it from the join changes nothing.
    for (Position i = 1; i <= lengthOf(field); ++i) {
        if (substring(field, i, 1) != "0") {
            return false;
        }
    }
    return true;
}

Text droppingOneTrailingZero(const Text& number)
{
    // Only a number with a dot loses a zero, and it loses only one: 3.50 becomes 3.5, 12.00
    // becomes 12.0, and 10 stays 10.
    if (lengthOf(number) > 0 && positionOf(".", number) > 0 && lastByte(number) == "0") {
        return deleteByte(number, lengthOf(number));
    }
    return number;
}

void player(const Text& record, const Text& memberKey, const Text& plainKey, const Text& identifier,
            Text& out)
{
    // Once the member key appears anywhere, it decides alone: a missing, unterminated or
    // placeholder value writes nothing, and the plain key is never read.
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
    // Splits at every comma: "Alpha,5d,0," gives Alpha, 5d, 0 and an empty field, which join to
    // Alpha5d.
    for (;;) {
        const Position c = positionOf(",", rest);
        const Text field = c == 0 ? rest : substring(rest, 1, c - 1);
        if (!onlyZeros(field)) {
            joined += field;
        }
        if (c == 0) {
            break;
        }
        rest = substring(rest, c + 1, lengthOf(rest) - c);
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
    // The length is taken before the cut, so "1,2345" (6 bytes) passes and becomes "1". A comma in
    // first place (c = 1) cuts nothing.
    if (!value || lengthOf(*value) <= 5) {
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
    // Any first byte but B, lower-case b included, counts as white.
    const Text colour = substring(*value, 1, 1) == "B" ? "B" : "W";
    // ",T" or ",C" anywhere means resignation, and it is checked before the score.
    if (positionOf(",T", *value) > 0 || positionOf(",C", *value) > 0) {
        appendLine(out, "RE", colour + "+R");
        return;
    }
    const Text score = substring(*value, c + 1, lengthOf(*value) - c);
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
    // The komi is everything after the first comma and is written before the handicap. The
    // handicap line is left out only for exactly "0", so "00" stays.
    const Text komi = substring(*value, c + 1, lengthOf(*value) - c);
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
