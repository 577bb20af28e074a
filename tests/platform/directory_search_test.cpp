#include "platform/directory_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/temporary_folder.h"

namespace ugf2sgf::platform {
namespace {

std::map<std::string, EntryKind> listAll(const std::string& folder)
{
    std::map<std::string, EntryKind> entries;
    DirectorySearch search(folder);
    while (const auto entry = search.next()) {
        entries.emplace(entry->name, entry->kind);
    }
    return entries;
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

    const std::map<std::string, EntryKind> expected = {
        {"plain.ugf", EntryKind::file},         {"folder.ugf", EntryKind::directory},
        {"pipe.ugf", EntryKind::other},         {"link.ugf", EntryKind::file},
        {"folderlink.ugf", EntryKind::directory}, {"dangling.ugf", EntryKind::file},
    };
    EXPECT_EQ(listAll("."), expected);
}

TEST(DirectorySearch, ListsNothingForAFolderThatCannotBeOpened)
{
    testing::TemporaryFolder folder;
    testing::writeFile("file", "x");
    EXPECT_TRUE(listAll("missing").empty());
    EXPECT_TRUE(listAll("file").empty());
}

}  // namespace
}  // namespace ugf2sgf::platform
