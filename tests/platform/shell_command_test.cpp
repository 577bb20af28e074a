#include "platform/shell_command.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "support/temporary_folder.h"

namespace ugf2sgf {
namespace {

// What the POSIX shell makes of the word: the one argument that printf receives, or the output
// of whatever it ran instead.
std::string asTheShellTakesIt(const std::string& word)
{
    const std::string command = "printf '[%s]' " + platform::shellWord(word);
    const std::unique_ptr<FILE, int (*)(FILE*)> shell(::popen(command.c_str(), "r"), ::pclose);
    EXPECT_NE(shell, nullptr);
    std::string output;
    std::array<char, 256> chunk{};
    while (shell && std::fgets(chunk.data(), chunk.size(), shell.get()) != nullptr) {
        output += chunk.data();
    }
    return output;
}

TEST(ShellWord, IsOneWordOfItselfInThePosixShellAndRunsNothing)
{
    testing::TemporaryFolder folder;
    for (const std::string word : {"$(touch pwned) my games & 100%", "it's Ann's", "`touch pwned`", "a;b|c>d<e",
                                   "tab\tand\nline", "*", "~", "-r", "\\back\\slash\\", "$HOME", "!1", "棋譜 第1局",
                                   "\"quoted\"", "", " "}) {
        EXPECT_EQ(asTheShellTakesIt(word), "[" + word + "]") << platform::shellWord(word);
    }
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(ShellWord, LeavesAPlainPathAsItIs)
{
    for (const std::string word : {"games", "/home/ann/games/2020", "a-b_c.d+e,f:g@h%i"}) {
        EXPECT_EQ(platform::shellWord(word), word);
    }
    EXPECT_EQ(platform::runnerCommand(), "ugf2sgf-cli");
}

// The suggested tree run: the folder one word, never taken for an option.
TEST(TreeRunCommand, NamesTheFolderAsOneWordAfterTheOptions)
{
    EXPECT_EQ(platform::treeRunCommand("games"), "ugf2sgf-cli -r games");
    EXPECT_EQ(platform::treeRunCommand("/home/ann/my games"), "ugf2sgf-cli -r '/home/ann/my games'");
    EXPECT_EQ(platform::treeRunCommand("-j 2"), "ugf2sgf-cli -r -- '-j 2'");
}

}  // namespace
}  // namespace ugf2sgf
