/*
 * Checks parseCommandLine against two tables of argument lists. Each list that parses must give a
 * CommandLine whose action, folder, recursive, utf8 and jobs match its row. Each wrong call must
 * give a WrongCall whose problem text matches exactly. Both tests walk their table in one loop and
 * label every failure with the printed argument list, so a failing row can be found.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ugf2sgf {
namespace {

// Takes the list by value so each row's vector can be passed as it stands; the result holds either
// the parsed line or the refusal.
std::variant<CommandLine, WrongCall> parsed(std::vector<std::string_view> arguments)
{
    return parseCommandLine(arguments);
}

TEST(CommandLine, ReadsEachOptionInEachOfItsSpellings)
{
    using Action = CommandLine::Action;
    struct Case {
        std::vector<std::string_view> arguments;
        Action action;
        std::string folder;
        bool recursive;
        bool utf8;
        std::optional<unsigned> jobs;
    };
    // The rows show the rules the parser keeps. With no folder named, the folder is ".". The last
    // -j wins ("-j 2 -j 5" gives 5). After "--" an argument starting with "-" is a folder, and a
    // lone "-" is one too. Help and version stop the reading, so later bogus options or extra
    // folders are not refused, while earlier options such as -r still count.
    const Case cases[] = {
        {{}, Action::convert, ".", false, false, std::nullopt},
        {{"games"}, Action::convert, "games", false, false, std::nullopt},
        {{"-r"}, Action::convert, ".", true, false, std::nullopt},
        {{"--recursive", "games"}, Action::convert, "games", true, false, std::nullopt},
        {{"games", "-r"}, Action::convert, "games", true, false, std::nullopt},
        {{"--utf8"}, Action::convert, ".", false, true, std::nullopt},
        {{"-j", "3"}, Action::convert, ".", false, false, 3U},
        {{"-j3"}, Action::convert, ".", false, false, 3U},
        {{"--jobs", "12"}, Action::convert, ".", false, false, 12U},
        {{"--jobs=1024"}, Action::convert, ".", false, false, 1024U},
        {{"-rj2", "games"}, Action::convert, "games", true, false, 2U},
        {{"-j", "2", "-j", "5"}, Action::convert, ".", false, false, 5U},
        {{"--", "-r"}, Action::convert, "-r", false, false, std::nullopt},
        {{"-"}, Action::convert, "-", false, false, std::nullopt},
        {{"-h"}, Action::showHelp, ".", false, false, std::nullopt},
        {{"-r", "--help", "--bogus"}, Action::showHelp, ".", true, false, std::nullopt},
        {{"--version", "a", "b"}, Action::showVersion, ".", false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::string call = ::testing::PrintToString(c.arguments);
        const auto result = parsed(c.arguments);
        // std::get<CommandLine> below would throw on a WrongCall, so the test stops here and
        // prints the parser's problem instead.
        ASSERT_TRUE(std::holds_alternative<CommandLine>(result)) << call << ": " << std::get<WrongCall>(result).problem;
        const CommandLine& line = std::get<CommandLine>(result);
        EXPECT_EQ(line.action, c.action) << call;
        EXPECT_EQ(line.folder, c.folder) << call;
        EXPECT_EQ(line.recursive, c.recursive) << call;
        EXPECT_EQ(line.utf8, c.utf8) << call;
        EXPECT_EQ(line.jobs, c.jobs) << call;
    }
}

TEST(CommandLine, RefusesWrongCallsSayingWhatIsWrong)
{
    struct Case {
        std::vector<std::string_view> arguments;
        std::string problem;
    };
    // The refused text is quoted as given, so the 20-digit row shows that a value too large for
    // the type is reported as out of range.
    const std::string jobsRange = "option -j needs a number of jobs from 1 to 1024, not ";
    // "--verbose=yes" is named without its value, and in the bundle "-rx" only the unknown letter
    // is named.
    const Case cases[] = {
        {{"--verbose"}, "unknown option --verbose"},
        {{"--verbose=yes"}, "unknown option --verbose"},
        {{"-x"}, "unknown option -x"},
        {{"-rx"}, "unknown option -x"},
        {{"--recursive=yes"}, "option --recursive takes no value"},
        {{"--help=me"}, "option --help takes no value"},
        {{"-j"}, "option -j needs a number of jobs"},
        {{"--jobs"}, "option --jobs needs a number of jobs"},
        {{"-j", "0"}, jobsRange + "'0'"},
        {{"-j", "1025"}, jobsRange + "'1025'"},
        {{"-j", "-1"}, jobsRange + "'-1'"},
        {{"-j", "two"}, jobsRange + "'two'"},
        {{"-j4x"}, jobsRange + "'4x'"},
        {{"-j", "99999999999999999999"}, jobsRange + "'99999999999999999999'"},
        {{"--jobs="}, "option --jobs needs a number of jobs from 1 to 1024, not ''"},
        {{"a", "b"}, "one folder only: 'a' and 'b'"},
    };
    for (const Case& c : cases) {
        const std::string call = ::testing::PrintToString(c.arguments);
        const auto result = parsed(c.arguments);
        // ASSERT for the same reason as above: std::get<WrongCall> would throw on a parsed line.
        ASSERT_TRUE(std::holds_alternative<WrongCall>(result)) << call;
        EXPECT_EQ(std::get<WrongCall>(result).problem, c.problem) << call;
    }
}

}  // namespace
}  // namespace ugf2sgf
