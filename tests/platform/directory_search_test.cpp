/*
 * Tests DirectorySearch on entries made in the temporary folder the test runs in: the name and
 * kind it gives each entry, whether it marks the entry as a link, and whether listed() says that
 * the folder was read. The helpers call next() until it returns nothing and collect the names into
 * a map of kinds or a set of links. The paths are all relative to that folder.
 */
#include "platform/directory_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "support/temporary_folder.h"

namespace ugf2sgf::platform {
namespace {

std::map<std::string, EntryKind> listAll(const std::string& folder)
{
    std::map<std::string, EntryKind> entries;
    DirectorySearch search(folder);
    // next() gives an empty result once the listing ends or cannot go on, which ends the loop;
    // emplace keeps the first entry of a name.
    while (const auto entry = search.next()) {
        entries.emplace(entry->name, entry->kind);
    }
    return entries;
}

std::set<std::string> linksIn(const std::string& folder)
{
    std::set<std::string> links;
    DirectorySearch search(folder);
    while (const auto entry = search.next()) {
        if (entry->link) {
            links.insert(entry->name);
        }
    }
    return links;
}

TEST(DirectorySearch, NamesEveryEntryWithWhatItLeadsTo)
{
    testing::TemporaryFolder folder;
    testing::writeFile("plain.ugf", "x");
    std::filesystem::create_directory("folder.ugf");
    ASSERT_EQ(::mkfifo("pipe.ugf", 0600), 0);
    std::filesystem::create_symlink("plain.ugf", "link.ugf");
    std::filesystem::create_symlink("folder.ugf", "folderlink.ugf");
    std::filesystem::create_symlink("gone.ugf", "dangling.ugf");

    // The kind is that of what a link leads to, and a dangling link counts as a file; "." and ".."
    // are absent, so the search must leave them out.
    const std::map<std::string, EntryKind> expected = {
        {"plain.ugf", EntryKind::file},         {"folder.ugf", EntryKind::directory},
        {"pipe.ugf", EntryKind::other},         {"link.ugf", EntryKind::file},
        {"folderlink.ugf", EntryKind::directory}, {"dangling.ugf", EntryKind::file},
    };
    EXPECT_EQ(listAll("."), expected);
    // The link flag is set for all three links, the dangling one included, and for nothing else.
    EXPECT_EQ(linksIn("."), (std::set<std::string>{"link.ugf", "folderlink.ugf", "dangling.ugf"}));
}

TEST(DirectorySearch, ListsNothingForAFolderThatCannotBeOpenedAndSaysSo)
{
    testing::TemporaryFolder folder;
    testing::writeFile("file", "x");
    // A missing name and a plain file both list nothing.
    EXPECT_TRUE(listAll("missing").empty());
    EXPECT_TRUE(listAll("file").empty());
    for (const char* notAFolder : {"missing", "file"}) {
        DirectorySearch search(notAFolder);
        EXPECT_FALSE(search.listed()) << notAFolder;
    }

    // listed() is read only after next() has run out; for a readable folder it is then true.
    DirectorySearch listable(".");
    while (listable.next()) {
    }
    EXPECT_TRUE(listable.listed());
}

TEST(DirectorySearch, SaysSoForAFolderThatMayBeEnteredButNotRead)
{
    // Root may read the folder below despite its permissions, so the case would prove nothing.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "warning: root reads every folder; the fault matrix runs this case as another user";
    }
    testing::TemporaryFolder folder;
    std::filesystem::create_directory("locked");
    testing::writeFile("locked/game.ugf", "x");
    // With only owner execute the folder can be entered but its names cannot be read: next() gives
    // nothing and listed() is false, which tells it apart from a readable empty folder.
    std::filesystem::permissions("locked", std::filesystem::perms::owner_exec);
    DirectorySearch search("locked");
    EXPECT_FALSE(search.next());
    EXPECT_FALSE(search.listed());
}

}  // namespace
}  // namespace ugf2sgf::platform
