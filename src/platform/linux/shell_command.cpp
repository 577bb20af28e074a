#include "platform/shell_command.h"

namespace ugf2sgf::platform {

std::string shellWord(std::string_view word)
{
    constexpr std::string_view plain = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/._-+,:@%";
    if (!word.empty() && word.find_first_not_of(plain) == std::string_view::npos) {
        return std::string(word);
    }
    // Inside single quotes every byte is itself; a quote of the word ends them, comes escaped
    // and opens them again.
    std::string quoted = "'";
    for (const char byte : word) {
        quoted += byte == '\'' ? std::string_view("'\\''") : std::string_view(&byte, 1);
    }
    return quoted + "'";
}

std::string runnerCommand()
{
    return "ugf2sgf-cli";
}

}  // namespace ugf2sgf::platform
