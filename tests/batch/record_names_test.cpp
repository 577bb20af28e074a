/*
 * Checks the name helpers. A record's output name is its name less the last three bytes, plus
 * "sgf", under ./SGF/. pathInFolder joins a folder and a name.
 */
#include "batch/record_names.h"

#include <gtest/gtest.h>

#include <string_view>

namespace ugf2sgf {
namespace {

TEST(OutputName, IsTheInputNameLessItsLastThreeBytesWithSgfInTheOutputFolder)
{
    struct Case {
        std::string_view inputName, outputName;
    };
    // The last three bytes go whatever their case or extension: "game.ugfx" loses "gfx" and
    // becomes "game.usgf". Double-byte names pass through as bytes.
    const Case cases[] = {
        {"game.ugf", "./SGF/game.sgf"},
        {"GAME.UGF", "./SGF/GAME.sgf"},
        {"game.ugfx", "./SGF/game.usgf"},
        {"\x8a\xfa\x95\x97.ugf", "./SGF/\x8a\xfa\x95\x97.sgf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outputNameFor(c.inputName), c.outputName);
        // outputFileNameFor gives the same name without the folder prefix.
        EXPECT_EQ("./SGF/" + outputFileNameFor(c.inputName), c.outputName);
    }
}

TEST(PathInFolder, JoinsWithOneSlashAndLeavesTheWorkingFolderOut)
{
    struct Case {
        std::string_view folder, name, path;
    };
    // An empty folder or "." adds nothing, and a trailing slash is not doubled. Other prefixes,
    // "./" included, are kept as given.
    const Case cases[] = {
        {"", "a.ugf", "a.ugf"},
        {".", "./SGF/a.sgf", "./SGF/a.sgf"},
        {"games", "a.ugf", "games/a.ugf"},
        {"games/", "a.ugf", "games/a.ugf"},
        {"/", "a.ugf", "/a.ugf"},
        {"./games", "./SGF/a.sgf", "./games/./SGF/a.sgf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathInFolder(c.folder, c.name), c.path) << c.folder << " + " << c.name;
    }
}

}  // namespace
}  // namespace ugf2sgf
