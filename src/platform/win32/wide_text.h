#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows holds its texts in UTF-16, everything of ours in UTF-8: the one conversion each way, for
// the platform and the toolkit's Win32 back end alike. Text that is not what it should be (bytes
// that are not UTF-8; a lone surrogate, which NTFS names may hold) is either refused or shown:
//  - exact (wideFromUtf8, utf8FromWide) gives nothing for it: for names, paths and the runner's
//    arguments, where an altered text would name another file, so that it is reported instead;
//  - shown (shownWide, shownUtf8) puts U+FFFD in its place, as the system's own conversion does:
//    for the window's texts, which a person only reads, and for the paths the window is given or
//    chooses, which it has no console to refuse on: such a path leads nowhere, and its box says so.
namespace ugf2sgf::win32 {

std::optional<std::wstring> wideFromUtf8(std::string_view utf8);
std::optional<std::string> utf8FromWide(std::wstring_view wide);

std::wstring shownWide(std::string_view utf8);
std::string shownUtf8(std::wstring_view wide);

}  // namespace ugf2sgf::win32
