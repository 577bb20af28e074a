// The sample records, converted by ugf2sgf-cli, loaded in SGF readers that we did not write: GNU Go
// over GTP, and the Sabaki project's parser, the default output decoded as code page 932 and the
// UTF-8 output (--utf8) as the application opens a file, its encoding detected. Each must take the
// output without a complaint and find in it every move of the record, in order and in the record's
// colours, and the game information as a person reads it.
#include "conversion/code_page_932.h"
#include "support/temporary_folder.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ugf2sgf::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view cliPath = UGF2SGF_CLI_PATH;
constexpr std::string_view examplesFolder = UGF2SGF_EXAMPLES_FOLDER;
constexpr std::string_view readersFolder = UGF2SGF_READERS_FOLDER;
constexpr std::string_view gnuGoPath = UGF2SGF_GNUGO_PATH;
constexpr std::string_view nodePath = UGF2SGF_NODE_PROGRAM;
// CI and scripts/test.sh install both readers; there a missing one is a failure, not a skip.
constexpr bool readersRequired = UGF2SGF_REQUIRE_SGF_READERS;

struct GameInformation {
    std::string_view identifier;
    // As a reader shows it: UTF-8, escapes resolved.
    std::string_view value;
};

struct SampleRecord {
    std::string_view name;
    std::vector<GameInformation> gameInformation;
    // False when a value holds a double-byte character whose second byte is "]" or "\": a
    // byte-wise reader takes that byte for a delimiter, which is inherent in code page 932 text.
    bool byteWiseReadable;
};

void PrintTo(const SampleRecord& record, std::ostream* out)
{
    *out << record.name;
}

const std::vector<SampleRecord>& sampleRecords()
{
    static const std::vector<SampleRecord> records{
        {"club-ladder-game",
         {{"PB", "Dana Evans2k"}, {"PW", "Eli Fischer1d"}, {"DT", "2026/11/07"}, {"PC", "Club\\Night"},
          {"RE", "B+R"}, {"KM", "0.5"}, {"HA", "2"}},
         true},
        {"judan-qualifier-2-stones",
         {{"PB", "曽我江里子3段"}, {"PW", "ゾルタン・ソボレフ7段"}, {"GN", "十段戦予選第1局"},
          {"DT", "2026/02/15"}, {"PC", "江東区文化センター 表彰室"}, {"RE", "W+5.5"}, {"KM", "0.5"},
          {"HA", "2"}},
         false},
        {"honinbo-league-round3",
         {{"PB", "山田太郎9段"}, {"PW", "ソン・ミンジュン9段"}, {"GN", "本因坊リーグ第3局"},
          {"DT", "2026/06/03"}, {"PC", "日本棋院 東京本院"}, {"RE", "W+R"}, {"KM", "6.5"}},
         false},
        {"spring-league-final",
         {{"PB", "Alice Brown5d"}, {"PW", "Bob Carter104d"}, {"GN", "Spring LeagueFinal"},
          {"DT", "2026/04/12"}, {"PC", "Community Hall A"}, {"RE", "B+3.5"}, {"KM", "6.5"}},
         true},
        {"teaching-game-4-stones",
         {{"PB", "Chris Davis10k"}, {"PW", "鈴木一郎6d"}, {"GN", "指導碁四子局"}, {"DT", "2026/09/20"},
          {"PC", "Go Club [Room 2]"}, {"RE", "B+12.5"}, {"KM", "0.5"}, {"HA", "4"}},
         true},
    };
    return records;
}

std::vector<SampleRecord> byteWiseReadableRecords()
{
    std::vector<SampleRecord> records;
    std::copy_if(sampleRecords().begin(), sampleRecords().end(), std::back_inserter(records),
                 [](const SampleRecord& record) { return record.byteWiseReadable; });
    return records;
}

std::string shellQuoted(std::string_view text)
{
    std::string result = "'";
    for (const char byte : text) {
        result += byte == '\'' ? std::string("'\\''") : std::string(1, byte);
    }
    return result + "'";
}

struct ProcessResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs a shell command in the working directory (the test's temporary folder), its standard input
// from a file when one is named, and collects what it printed.
ProcessResult runShell(const std::string& command, const std::string& inputFile = "/dev/null")
{
    const int status = std::system((command + " <" + shellQuoted(inputFile) + " >run.out 2>run.err").c_str());
    ProcessResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile("run.out");
    result.err = readFile("run.err");
    return result;
}

// The lines of a text, CR LF or LF, without their line breaks.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

struct RecordMove {
    char colour;  // 'B' or 'W'
    std::string coordinate;  // lower case, as SGF writes it
};

// The moves as the record lists them: the first two bytes of each line of the move section up to
// the first line that is not a move; the colour after the comma, or else the opposite of the
// previous move's, Black first.
std::vector<RecordMove> recordMoves(const std::string& recordText)
{
    const std::vector<std::string> lines = linesOf(recordText);
    std::vector<RecordMove> moves;
    auto line = std::find(lines.begin(), lines.end(), "[Data]");
    if (line == lines.end()) {
        return moves;
    }
    char colour = 'B';
    for (++line; line != lines.end() && line->size() >= 3 && line->find(',') == 2; ++line) {
        if (line->size() > 3 && ((*line)[3] == 'B' || (*line)[3] == 'W')) {
            colour = (*line)[3];
        }
        std::string coordinate = line->substr(0, 2);
        std::transform(coordinate.begin(), coordinate.end(), coordinate.begin(),
                       [](unsigned char byte) { return static_cast<char>(std::tolower(byte)); });
        moves.push_back({colour, coordinate});
        colour = colour == 'B' ? 'W' : 'B';
    }
    return moves;
}

// The record's own count of its moves: the first field of "Moves=".
int statedMoveCount(const std::string& recordText)
{
    const std::size_t key = recordText.find("Moves=");
    return key == std::string::npos ? -1 : std::atoi(recordText.c_str() + key + 6);
}

bool holdsDelimiterAsSecondByte(std::string_view sgfText)
{
    for (std::size_t at = 0; at + 1 < sgfText.size(); ++at) {
        if (isLeadByte(static_cast<unsigned char>(sgfText[at]))) {
            ++at;
            if (sgfText[at] == ']' || sgfText[at] == '\\') {
                return true;
            }
        }
    }
    return false;
}

std::string testName(const ::testing::TestParamInfo<SampleRecord>& info)
{
    std::string name(info.param.name);
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// The value of a record's key line, such as "Place=", as the record's text gives it.
std::string recordValue(const std::vector<std::string>& lines, std::string_view key)
{
    for (const std::string& line : lines) {
        if (line.starts_with(key)) {
            return line.substr(key.size());
        }
    }
    ADD_FAILURE() << "the record has no " << key << " line";
    return {};
}

// "Name,rank,rating,": a reader shows the name and the rank; a rating of zeros is no rating.
std::string playerAsRead(const std::string& value)
{
    std::string player;
    std::size_t start = 0;
    for (std::size_t comma; (comma = value.find(',', start)) != std::string::npos; start = comma + 1) {
        const std::string field = value.substr(start, comma - start);
        if (field.find_first_not_of('0') != std::string::npos) {
            player += field;
        }
    }
    return player + value.substr(start);
}

std::string withoutCommas(std::string value)
{
    value.erase(std::remove(value.begin(), value.end(), ','), value.end());
    return value;
}

std::string_view gameInformationValue(const SampleRecord& record, std::string_view identifier)
{
    for (const GameInformation& property : record.gameInformation) {
        if (property.identifier == identifier) {
            return property.value;
        }
    }
    return {};
}

// Why the Sabaki check cannot run, or nothing when it can; a warning where the readers are not
// required, since the test is then skipped.
std::string sabakiMissing()
{
    const bool installed = !nodePath.empty() &&
                           fs::exists(fs::path(readersFolder) / "node_modules/@sabaki/sgf/package.json");
    if (installed) {
        return {};
    }
    const std::string missing = "Node.js or @sabaki/sgf (npm ci in " + std::string(readersFolder) + ")";
    if (!readersRequired) {
        std::cerr << "WARNING: " << missing << " is missing: the Sabaki reader check did NOT run\n";
    }
    return missing + " is missing: the Sabaki reader check did NOT run";
}

std::string gnuGoMissing()
{
    if (!gnuGoPath.empty()) {
        return {};
    }
    const std::string missing = "GNU Go (Debian package gnugo) is missing: the GNU Go check did NOT run";
    if (!readersRequired) {
        std::cerr << "WARNING: " << missing << "\n";
    }
    return missing;
}

class SampleOutputs : public ::testing::TestWithParam<SampleRecord> {
protected:
    // Converts a copy of every sample record, as a user would run the tool in that folder, and
    // another copy in the folder utf8 with --utf8.
    void SetUp() override
    {
        fs::create_directory("utf8");
        for (const auto& entry : fs::directory_iterator(examplesFolder)) {
            if (entry.path().extension() == ".ugf") {
                fs::copy_file(entry.path(), folder_.path() / entry.path().filename());
                fs::copy_file(entry.path(), folder_.path() / "utf8" / entry.path().filename());
            }
        }
        const ProcessResult conversion = runShell(shellQuoted(cliPath));
        ASSERT_EQ(conversion.exitCode, 0) << conversion.err;
        const ProcessResult utf8Conversion = runShell(shellQuoted(cliPath) + " --utf8 utf8");
        ASSERT_EQ(utf8Conversion.exitCode, 0) << utf8Conversion.err;
        recordFile_ = std::string(GetParam().name) + ".ugf";
        recordText_ = readFile(recordFile_);
        sgfFile_ = "SGF/" + std::string(GetParam().name) + ".sgf";
        utf8SgfFile_ = "utf8/SGF/" + std::string(GetParam().name) + ".sgf";
        moves_ = recordMoves(recordText_);
        ASSERT_EQ(static_cast<int>(moves_.size()), statedMoveCount(recordText_))
            << "the sample record's move lines and its Moves= count disagree";
    }

    // What sabaki_read.js prints for an output: the opening's properties, then the game
    // information of the table, then every move of the record in its colour.
    std::string sabakiReading(std::string_view openingProperties) const
    {
        std::string reading(openingProperties);
        for (const GameInformation& property : GetParam().gameInformation) {
            reading += "0\t" + std::string(property.identifier) + "\t" + std::string(property.value) + "\n";
        }
        for (std::size_t move = 0; move < moves_.size(); ++move) {
            reading += std::to_string(move + 1) + "\t" + moves_[move].colour + "\t" + moves_[move].coordinate + "\n";
        }
        return reading;
    }

    ProcessResult readInSabaki(const std::string& options, const std::string& sgfFile) const
    {
        const std::string script = std::string(readersFolder) + "/sabaki_read.js";
        return runShell(shellQuoted(nodePath) + " " + shellQuoted(script) + options + " " + shellQuoted(sgfFile));
    }

    // Loads the output in GNU Go, which must replay every move of the record in its colour.
    void expectReplayedInGnuGo(const std::string& sgfFile) const;

    TemporaryFolder folder_;
    std::string recordFile_;
    std::string recordText_;
    std::string sgfFile_;
    std::string utf8SgfFile_;
    std::vector<RecordMove> moves_;
};

TEST_P(SampleOutputs, AreKeptFromByteWiseReadersExactlyWhenADoubleByteCharacterEndsInADelimiter)
{
    EXPECT_EQ(holdsDelimiterAsSecondByte(readFile(sgfFile_)), !GetParam().byteWiseReadable);
}

// The table holds the record's own values, decoded from code page 932 by iconv, not by us.
TEST_P(SampleOutputs, GameInformationIsTheRecordsValuesDecodedFromCodePage932)
{
    const ProcessResult decoding = runShell("iconv -f CP932 -t UTF-8 " + shellQuoted(recordFile_));
    ASSERT_EQ(decoding.exitCode, 0) << decoding.err;
    const std::vector<std::string> lines = linesOf(decoding.out);
    const std::string title = recordValue(lines, "Title=");
    const std::string date = recordValue(lines, "Date=");
    const std::vector<std::pair<std::string_view, std::string>> asRead{
        {"PB", playerAsRead(recordValue(lines, "PlayerB="))},
        {"PW", playerAsRead(recordValue(lines, "PlayerW="))},
        {"GN", withoutCommas(title)},
        {"DT", date.substr(0, date.find(','))},
        {"PC", recordValue(lines, "Place=")},
    };
    for (const auto& [identifier, value] : asRead) {
        // A title left empty is not in the table.
        if (identifier == "GN" && value == "(未入力)") {
            EXPECT_EQ(gameInformationValue(GetParam(), identifier), "");
            continue;
        }
        EXPECT_EQ(gameInformationValue(GetParam(), identifier), value) << identifier;
    }
}

TEST_P(SampleOutputs, ParseInSabakiWithEveryMoveAndTheGameInformation)
{
    if (const std::string missing = sabakiMissing(); !missing.empty()) {
        if (readersRequired) {
            FAIL() << missing;
        }
        GTEST_SKIP() << missing;
    }
    const ProcessResult reading = readInSabaki("", sgfFile_);
    ASSERT_EQ(reading.exitCode, 0) << reading.err;
    EXPECT_EQ(reading.err, "");
    EXPECT_EQ(reading.out, sabakiReading("0\tGM\t1\n0\tFF\t1\n0\tSZ\t19\n"));
}

// As Sabaki opens a file: no encoding given, so it guesses one from the first bytes and then
// follows the CA property.
TEST_P(SampleOutputs, Utf8OutputParsesInSabakiWithItsEncodingDetected)
{
    if (const std::string missing = sabakiMissing(); !missing.empty()) {
        if (readersRequired) {
            FAIL() << missing;
        }
        GTEST_SKIP() << missing;
    }
    const ProcessResult reading = readInSabaki(" --detect-encoding", utf8SgfFile_);
    ASSERT_EQ(reading.exitCode, 0) << reading.err;
    EXPECT_EQ(reading.err, "");
    EXPECT_EQ(reading.out, sabakiReading("0\tGM\t1\n0\tFF\t4\n0\tCA\tUTF-8\n0\tSZ\t19\n"));
}

TEST_P(SampleOutputs, Utf8OutputIsTheDefaultOutputDecodedFromCodePage932)
{
    const ProcessResult decoding = runShell("iconv -f CP932 -t UTF-8 " + shellQuoted(sgfFile_));
    ASSERT_EQ(decoding.exitCode, 0) << decoding.err;
    const std::string_view defaultOpening = "(;GM[1]FF[1]SZ[19]\r\n";
    ASSERT_TRUE(decoding.out.starts_with(defaultOpening));
    EXPECT_EQ(readFile(utf8SgfFile_), "(;GM[1]FF[4]CA[UTF-8]SZ[19]\r\n" + decoding.out.substr(defaultOpening.size()));
}

TEST_P(SampleOutputs, Utf8OutputLoadsInGnuGoAndReplaysEveryMove)
{
    if (const std::string missing = gnuGoMissing(); !missing.empty()) {
        if (readersRequired) {
            FAIL() << missing;
        }
        GTEST_SKIP() << missing;
    }
    expectReplayedInGnuGo(utf8SgfFile_);
}

INSTANTIATE_TEST_SUITE_P(Examples, SampleOutputs, ::testing::ValuesIn(sampleRecords()),
                         testName);

class ByteWiseReadableOutputs : public SampleOutputs {};

// GTP columns skip the letter I; rows count up from the bottom.
std::string gtpVertex(const std::string& coordinate)
{
    constexpr std::string_view columns = "ABCDEFGHJKLMNOPQRST";
    const auto column = static_cast<std::size_t>(coordinate[0] - 'a');
    const int row = 19 - (coordinate[1] - 'a');
    if (column >= columns.size() || row < 1 || row > 19) {
        ADD_FAILURE() << "coordinate " << coordinate << " is not on the board";
        return "?";
    }
    return columns[column] + std::to_string(row);
}

// GTP ends every response with an empty line.
std::vector<std::string> gtpResponses(const std::string& output)
{
    std::vector<std::string> responses;
    for (std::size_t start = 0; start < output.size();) {
        const std::size_t end = output.find("\n\n", start);
        if (end == std::string::npos) {
            responses.push_back(output.substr(start));
            break;
        }
        responses.push_back(output.substr(start, end - start));
        start = end + 2;
    }
    return responses;
}

void SampleOutputs::expectReplayedInGnuGo(const std::string& sgfFile) const
{
    writeFile("commands.gtp", "loadsgf " + sgfFile + "\nmove_history\nget_komi\nquit\n");
    const ProcessResult session = runShell(shellQuoted(gnuGoPath) + " --mode gtp", "commands.gtp");
    ASSERT_EQ(session.exitCode, 0) << session.err;
    // GNU Go reports every move it cannot play, and every file it cannot read, on standard error.
    EXPECT_EQ(session.err, "");

    // loadsgf answers with the colour to move next; move_history lists the moves last first.
    std::string history;
    for (std::size_t move = moves_.size(); move-- > 0;) {
        history += std::string(moves_[move].colour == 'B' ? "black " : "white ") + gtpVertex(moves_[move].coordinate);
        history += move > 0 ? "\n" : "";
    }
    const std::vector<std::string> responses = gtpResponses(session.out);
    ASSERT_EQ(responses.size(), 4u) << session.out;
    ASSERT_FALSE(moves_.empty());
    EXPECT_EQ(responses[0], moves_.back().colour == 'W' ? "= black" : "= white");
    EXPECT_EQ(responses[1], "= " + history);
    // GNU Go pads its komi to a width of its own; the number is what counts.
    ASSERT_TRUE(responses[2].starts_with("= ")) << responses[2];
    EXPECT_EQ(std::stod(responses[2].substr(2)), std::stod(std::string(gameInformationValue(GetParam(), "KM"))));
}

TEST_P(ByteWiseReadableOutputs, LoadInGnuGoWithoutWarningAndReplayEveryMove)
{
    if (const std::string missing = gnuGoMissing(); !missing.empty()) {
        if (readersRequired) {
            FAIL() << missing;
        }
        GTEST_SKIP() << missing;
    }
    expectReplayedInGnuGo(sgfFile_);
}

INSTANTIATE_TEST_SUITE_P(Examples, ByteWiseReadableOutputs, ::testing::ValuesIn(byteWiseReadableRecords()),
                         testName);

TEST(SampleRecords, AreEveryRecordInExamples)
{
    std::vector<std::string> inExamples;
    for (const auto& entry : fs::directory_iterator(examplesFolder)) {
        if (entry.path().extension() == ".ugf") {
            inExamples.push_back(entry.path().stem().string());
        }
    }
    std::vector<std::string> inTable;
    for (const SampleRecord& record : sampleRecords()) {
        inTable.emplace_back(record.name);
    }
    std::sort(inExamples.begin(), inExamples.end());
    std::sort(inTable.begin(), inTable.end());
    EXPECT_EQ(inExamples, inTable);
}

}  // namespace
}  // namespace ugf2sgf::testing
