#include "platform/program_entry.h"

#include "platform/standard_streams.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <string>
#include <vector>

// The wide entry (linked with -municode): the arguments come as the UTF-16 that Windows keeps,
// not narrowed to the ANSI code page, and are passed on in UTF-8.
int wmain(int argc, wchar_t** argv)
{
    std::vector<std::string> texts;
    for (int n = 1; n < argc; ++n) {
        auto text = ugf2sgf::platform::utf8FromWide(argv[n]);
        if (!text) {
            ugf2sgf::platform::standardError() << "argument " << n << " is not UTF-16 text\n";
            return 2;
        }
        texts.push_back(std::move(*text));
    }
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    return ugf2sgf::platform::programMain(arguments);
}
