#include "conversion/game_information.h"

#include "conversion/byte_text.h"
#include "conversion/sgf_value.h"

#include <array>
#include <optional>

namespace ugf2sgf {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Values that stand for an entry left empty; each is compared with the whole value, uncleaned.
constexpr std::string_view emptyPlayer = ",,,";
constexpr std::string_view emptyTitle = ",(\x96\xA2\x93\xFC\x97\xCD),";  // ",(未入力)," in code page 932
constexpr std::string_view emptyWinner = "?,??";

// Property lines are written as they are made, part by part, so that no value, however long, is
// copied first: identifier, "[", the escaped value, "]\r\n".
class PropertyLine {
public:
    PropertyLine(SgfOutput& output, std::string_view identifier) : output_(output), value_(output)
    {
        output_.append(identifier);
        output_.append('[');
    }
    PropertyLine(const PropertyLine&) = delete;
    PropertyLine& operator=(const PropertyLine&) = delete;
    void append(std::string_view part) { value_.append(part); }
    void finish()
    {
        value_.finish();
        output_.append("]\r\n");
    }

private:
    SgfOutput& output_;
    EscapedValue value_;
};

void appendProperty(SgfOutput& output, std::string_view identifier, std::string_view value)
{
    PropertyLine line(output, identifier);
    line.append(value);
    line.finish();
}

// Where a value has no comma, or has it at its first byte, the part before it is missing.
bool hasPartBeforeComma(std::size_t comma)
{
    return comma != npos && comma != 0;
}

// The fields of a "PlayerB=" value are name, rank and rating; a field of zeros is an empty slot.
// Dropping whole fields, not every "0", keeps the digits of names such as Beta10 and ranks such as 10k.
void appendPlayerName(PropertyLine& line, std::string_view value)
{
    std::size_t fieldAt = 0;
    for (;;) {
        const std::size_t comma = value.find(',', fieldAt);
        const std::string_view field = value.substr(fieldAt, comma == npos ? npos : comma - fieldAt);
        if (field.find_first_not_of('0') != npos) {
            line.append(field);
        }
        if (comma == npos) {
            return;
        }
        fieldAt = comma + 1;
    }
}

// The record with the first position of every key it is read for, all found in one pass.
class KeyedRecord {
public:
    enum Key : std::size_t { memberB, playerB, memberW, playerW, title, date, place, winner, hdcp, keyCount };

    explicit KeyedRecord(std::string_view recordText) : recordText_(recordText)
    {
        findKeys(recordText_, keyNames, keyAt_);
    }
    bool occurs(Key key) const { return keyAt_[key] != npos; }
    std::optional<std::string_view> valueOf(Key key) const
    {
        return valueAfterKey(recordText_, keyAt_[key], keyNames[key].size());
    }

private:
    static constexpr std::array<std::string_view, keyCount> keyNames = {
        "BMemb1=", "PlayerB=", "WMemb1=", "PlayerW=", "Title=", "Date=", "Place=", "Winner=", "Hdcp=",
    };
    std::string_view recordText_;
    std::array<std::size_t, keyCount> keyAt_{};
};

using Key = KeyedRecord::Key;

// A member key, once present, decides alone: an empty member entry is not filled from the plain key.
void appendPlayer(const KeyedRecord& record, Key memberKey, Key playerKey, std::string_view identifier,
                  SgfOutput& output)
{
    if (record.occurs(memberKey)) {
        const auto member = record.valueOf(memberKey);
        if (member && *member != emptyPlayer) {
            appendProperty(output, identifier, *member);
        }
        return;
    }
    const auto player = record.valueOf(playerKey);
    if (player && *player != emptyPlayer) {
        PropertyLine line(output, identifier);
        appendPlayerName(line, *player);
        line.finish();
    }
}

void appendGameName(const KeyedRecord& record, SgfOutput& output)
{
    const auto title = record.valueOf(Key::title);
    if (!title || *title == emptyTitle) {
        return;
    }
    // The title without its commas.
    PropertyLine line(output, "GN");
    std::size_t partAt = 0;
    for (std::size_t comma = title->find(','); comma != npos; comma = title->find(',', partAt)) {
        line.append(title->substr(partAt, comma - partAt));
        partAt = comma + 1;
    }
    line.append(title->substr(partAt));
    line.finish();
}

// The date is followed by the weekday after a comma ("01/05/20,Sunday"); a value of five bytes or
// fewer cannot hold a whole date.
void appendDate(const KeyedRecord& record, SgfOutput& output)
{
    const auto date = record.valueOf(Key::date);
    if (!date || date->size() <= 5) {
        return;
    }
    const std::size_t comma = date->find(',');
    appendProperty(output, "DT", hasPartBeforeComma(comma) ? date->substr(0, comma) : *date);
}

void appendPlace(const KeyedRecord& record, SgfOutput& output)
{
    if (const auto place = record.valueOf(Key::place)) {
        appendProperty(output, "PC", *place);
    }
}

// Scores and komi come with two decimal places (3.50); the second goes, but a whole number such
// as 10 keeps its zero.
std::string_view withoutTrailingZero(std::string_view number)
{
    if (!number.empty() && number.back() == '0' && number.find('.') != npos) {
        number.remove_suffix(1);
    }
    return number;
}

void appendResult(const KeyedRecord& record, SgfOutput& output)
{
    const auto winner = record.valueOf(Key::winner);
    if (!winner || *winner == emptyWinner) {
        return;
    }
    const std::size_t comma = winner->find(',');
    if (!hasPartBeforeComma(comma)) {
        return;
    }
    PropertyLine line(output, "RE");
    line.append(winner->front() == 'B' ? "B+" : "W+");
    // T and C mark a win without a count, which SGF writes as R. A win with no score given at
    // all is the winner alone, as SGF writes it.
    if (winner->find(",T") != npos || winner->find(",C") != npos) {
        line.append("R");
    } else {
        line.append(withoutTrailingZero(winner->substr(comma + 1)));
    }
    line.finish();
}

// The value is handicap, comma, komi; an even game has handicap 0 and no HA property.
void appendKomiAndHandicap(const KeyedRecord& record, SgfOutput& output)
{
    const auto hdcp = record.valueOf(Key::hdcp);
    if (!hdcp) {
        return;
    }
    const std::size_t comma = hdcp->find(',');
    if (!hasPartBeforeComma(comma)) {
        return;
    }
    appendProperty(output, "KM", withoutTrailingZero(hdcp->substr(comma + 1)));
    const std::string_view handicap = hdcp->substr(0, comma);
    if (handicap != "0") {
        appendProperty(output, "HA", handicap);
    }
}

}  // namespace

void appendGameInformation(std::string_view recordText, SgfOutput& output)
{
    const KeyedRecord record(recordText);
    appendPlayer(record, Key::memberB, Key::playerB, "PB", output);
    appendPlayer(record, Key::memberW, Key::playerW, "PW", output);
    appendGameName(record, output);
    appendDate(record, output);
    appendPlace(record, output);
    appendResult(record, output);
    appendKomiAndHandicap(record, output);
}

}  // namespace ugf2sgf
