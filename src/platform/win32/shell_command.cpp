#include "platform/shell_command.h"

#include "platform/win32/paths.h"
#include "platform/win32/wide_text.h"

#include <string>

namespace ugf2sgf::platform {
namespace {

// The backslashes that end text, doubled: before a quote the program's reading of its command
// line takes two of them as one, and one as a quote of the word.
void addBeforeQuote(std::string& quoted, std::string_view text)
{
    quoted += text;
    const std::size_t lastOther = text.find_last_not_of('\\');
    const std::size_t backslashes = text.size() - (lastOther == std::string_view::npos ? 0 : lastOther + 1);
    quoted.append(backslashes, '\\');
}

}  // namespace

std::string shellWord(std::string_view word)
{
    // In double quotes cmd.exe takes & | < > ^ ( ) and spaces as they are; names hold no quote.
    // Only % is read there: each one stands between the quotes, so that no two of them enclose
    // the name of a variable that cmd.exe would put in their place (the name between them would
    // begin and end with a quote), and the program joins the pieces into one word.
    std::string quoted = "\"";
    for (std::size_t start = 0;;) {
        const std::size_t percent = word.find('%', start);
        addBeforeQuote(quoted, word.substr(start, percent == std::string_view::npos ? std::string_view::npos : percent - start));
        if (percent == std::string_view::npos) {
            break;
        }
        quoted += "\"%\"";
        start = percent + 1;
    }
    return quoted + "\"";
}

std::string runnerCommand()
{
    // The runner beside this program; a folder that cannot be told or named exactly, the runner on the path.
    const std::wstring wideFolder = win32::programFolder();
    const std::optional<std::string> folder = win32::utf8FromWide(wideFolder);
    return !wideFolder.empty() && folder ? shellWord(win32::pathInside(*folder, "ugf2sgf-cli.exe")) : std::string("ugf2sgf-cli");
}

}  // namespace ugf2sgf::platform
