// The sample records, converted by ugf2sgf-cli, loaded in SGF readers that we did not write: GNU Go
// over GTP, and the Sabaki project's parser with the text decoded as code page 932. Each must take
// the output without a complaint and find in it every move of the record, in order, and the game
// information as a person reads it.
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
constexpr std::string_view nodePath = UGF2SGF_NODE_PATH;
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

// The moves as the record lists them: the first two bytes of each line of the move section up to
// the first line that is not a move; Black first, colours alternating.
std::vector<std::string> recordMoves(const std::string& recordText)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < recordText.size();) {
        std::size_t end = recordText.find('\n', start);
        end = end == std::string::npos ? recordText.size() : end;
        std::string line = recordText.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    std::vector<std::string> moves;
    auto line = std::find(lines.begin(), lines.end(), "[Data]");
    if (line == lines.end()) {
        return moves;
    }
    for (++line; line != lines.end() && line->size() >= 3 && line->find(',') == 2; ++line) {
        std::string coordinate = line->substr(0, 2);
        std::transform(coordinate.begin(), coordinate.end(), coordinate.begin(),
                       [](unsigned char byte) { return static_cast<char>(std::tolower(byte)); });
        moves.push_back(coordinate);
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

class SampleOutputs : public ::testing::TestWithParam<SampleRecord> {
protected:
    // Converts a copy of every sample record, as a user would run the tool in that folder.
    void SetUp() override
    {
        for (const auto& entry : fs::directory_iterator(examplesFolder)) {
            if (entry.path().extension() == ".ugf") {
                fs::copy_file(entry.path(), folder_.path() / entry.path().filename());
            }
        }
        const ProcessResult conversion = runShell(shellQuoted(cliPath));
        ASSERT_EQ(conversion.exitCode, 0) << conversion.err;
        recordText_ = readFile(std::string(GetParam().name) + ".ugf");
        sgfFile_ = "SGF/" + std::string(GetParam().name) + ".sgf";
        moves_ = recordMoves(recordText_);
        ASSERT_EQ(static_cast<int>(moves_.size()), statedMoveCount(recordText_))
            << "the sample record's move lines and its Moves= count disagree";
    }

    TemporaryFolder folder_;
    std::string recordText_;
    std::string sgfFile_;
    std::vector<std::string> moves_;
};

TEST_P(SampleOutputs, AreKeptFromByteWiseReadersExactlyWhenADoubleByteCharacterEndsInADelimiter)
{
    EXPECT_EQ(holdsDelimiterAsSecondByte(readFile(sgfFile_)), !GetParam().byteWiseReadable);
}

TEST_P(SampleOutputs, ParseInSabakiWithEveryMoveAndTheGameInformation)
{
    const std::string script = std::string(readersFolder) + "/sabaki_read.js";
    const bool installed = !nodePath.empty() &&
                           fs::exists(fs::path(readersFolder) / "node_modules/@sabaki/sgf/package.json");
    if (!installed) {
        const std::string missing = "Node.js or @sabaki/sgf (npm ci in " + std::string(readersFolder) + ")";
        if (readersRequired) {
            FAIL() << missing << " is missing";
        }
        std::cerr << "WARNING: " << missing << " is missing: the Sabaki reader check did NOT run\n";
        GTEST_SKIP() << missing << " is missing: the Sabaki reader check did NOT run";
    }

    const ProcessResult reading =
        runShell(shellQuoted(nodePath) + " " + shellQuoted(script) + " " + shellQuoted(sgfFile_));
    ASSERT_EQ(reading.exitCode, 0) << reading.err;
    EXPECT_EQ(reading.err, "");

    std::string expected = "0\tGM\t1\n0\tFF\t1\n0\tSZ\t19\n";
    for (const GameInformation& property : GetParam().gameInformation) {
        expected += "0\t" + std::string(property.identifier) + "\t" + std::string(property.value) + "\n";
    }
    for (std::size_t move = 0; move < moves_.size(); ++move) {
        expected += std::to_string(move + 1) + (move % 2 == 0 ? "\tB\t" : "\tW\t") + moves_[move] + "\n";
    }
    EXPECT_EQ(reading.out, expected);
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

std::string_view gameInformationValue(const SampleRecord& record, std::string_view identifier)
{
    for (const GameInformation& property : record.gameInformation) {
        if (property.identifier == identifier) {
            return property.value;
        }
    }
    return {};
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

TEST_P(ByteWiseReadableOutputs, LoadInGnuGoWithoutWarningAndReplayEveryMove)
{
    if (gnuGoPath.empty()) {
        if (readersRequired) {
            FAIL() << "GNU Go (Debian package gnugo) is missing";
        }
        std::cerr << "WARNING: GNU Go (Debian package gnugo) is missing: the GNU Go check did NOT run\n";
        GTEST_SKIP() << "GNU Go (Debian package gnugo) is missing: the GNU Go check did NOT run";
    }

    writeFile("commands.gtp", "loadsgf " + sgfFile_ + "\nmove_history\nget_komi\nquit\n");
    const ProcessResult session = runShell(shellQuoted(gnuGoPath) + " --mode gtp", "commands.gtp");
    ASSERT_EQ(session.exitCode, 0) << session.err;
    // GNU Go reports every move it cannot play, and every file it cannot read, on standard error.
    EXPECT_EQ(session.err, "");

    // loadsgf answers with the colour to move next; move_history lists the moves last first.
    std::string history;
    for (std::size_t move = moves_.size(); move-- > 0;) {
        history += std::string(move % 2 == 0 ? "black " : "white ") + gtpVertex(moves_[move]);
        history += move > 0 ? "\n" : "";
    }
    const std::vector<std::string> responses = gtpResponses(session.out);
    ASSERT_EQ(responses.size(), 4u) << session.out;
    EXPECT_EQ(responses[0], moves_.size() % 2 == 0 ? "= black" : "= white");
    EXPECT_EQ(responses[1], "= " + history);
    // GNU Go pads its komi to a width of its own; the number is what counts.
    ASSERT_TRUE(responses[2].starts_with("= ")) << responses[2];
    EXPECT_EQ(std::stod(responses[2].substr(2)), std::stod(std::string(gameInformationValue(GetParam(), "KM"))));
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
