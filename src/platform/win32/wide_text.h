#pragma once

#include <optional>
#include <string>
#include <string_view>

// Windows names files in UTF-16; everything above the platform holds them in UTF-8. The two meet
// only here.
namespace ugf2sgf::platform {

// UTF-8 to UTF-16; nothing for text that is not UTF-8.
std::optional<std::wstring> wideFromUtf8(std::string_view utf8);

// UTF-16 to UTF-8; nothing for text that is not UTF-16 (a lone surrogate, which NTFS names may
// hold): such a name is reported, never passed on altered.
std::optional<std::string> utf8FromWide(std::wstring_view wide);

// The path as the system's wide calls take it: made whole, in the "\\?\" form that lifts
// MAX_PATH and that the system takes as it is, so that each name is the one found in a listing,
// a trailing dot or space included ("g." is not "g"). Only "." and ".." are resolved, and "/"
// taken as "\". Nothing for a path that is not UTF-8.
std::optional<std::wstring> systemPath(std::string_view utf8Path);

}  // namespace ugf2sgf::platform
