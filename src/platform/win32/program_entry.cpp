#include "platform/program_entry.h"

#include "platform/standard_streams.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// The program's name as it was started, without its folder and ".exe", for its messages.
std::wstring_view programName(const wchar_t* started)
{
    std::wstring_view name = started != nullptr ? started : L"";
    const std::size_t folderEnd = name.find_last_of(L"\\/");
    if (folderEnd != std::wstring_view::npos) {
        name.remove_prefix(folderEnd + 1);
    }
    if (name.size() > 4 && _wcsicmp(name.substr(name.size() - 4).data(), L".exe") == 0) {
        name.remove_suffix(4);
    }
    return name;
}

}  // namespace

// The wide entry (linked with -municode): the arguments come as the UTF-16 that Windows keeps,
// not narrowed to the ANSI code page, and are passed on in UTF-8.
int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> texts;
    for (int n = 1; n < argc; ++n) {
        auto text = ugf2sgf::win32::utf8FromWide(argv[n]);
        if (!text) {
            const auto name = ugf2sgf::win32::utf8FromWide(programName(argv[0]));
            ugf2sgf::platform::standardError() << name.value_or("ugf2sgf") << ": argument " << n
                                               << " is not UTF-16 text\n";
            return 2;
        }
        texts.push_back(std::move(*text));
    }
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    return ugf2sgf::platform::programMain(arguments);
}
