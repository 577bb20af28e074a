#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ugf2sgf::platform {

// The path as the system's wide calls take it: made whole, in the "\\?\" form that lifts
// MAX_PATH and that the system takes as it is, so that each name is the one found in a listing,
// a trailing dot or space included ("g." is not "g"). Only "." and ".." are resolved, and "/"
// taken as "\". Nothing for a path that is not UTF-8.
std::optional<std::wstring> systemPath(std::string_view utf8Path);

}  // namespace ugf2sgf::platform
