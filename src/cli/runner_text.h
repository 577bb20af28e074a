#pragma once

#include <string>
#include <string_view>

namespace ugf2sgf {

// The text as the runner writes it to a terminal or a log: control bytes (0x00 to 0x1F and
// 0x7F), which a name may hold, become "\xNN" in upper-case hex, so that no name can break a
// line or send a terminal an escape sequence. Every other byte stays as it is.
std::string withControlBytesShown(std::string_view text);

}  // namespace ugf2sgf
