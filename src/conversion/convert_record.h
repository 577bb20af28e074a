#pragma once

#include <string>
#include <string_view>

namespace ugf2sgf {

// Every SGF text starts with this: game Go, file format 1, board size 19, then CR LF.
inline constexpr std::string_view sgfOpening = "(;GM[1]FF[1]SZ[19]\r\n";
inline constexpr std::string_view sgfClosing = ")";

// Turns the whole text of one UGF record (CR LF line breaks, no zero byte) into the whole text
// of one SGF record: the opening, the game information, the move list and the closing.
std::string convertRecord(std::string_view recordText);

}  // namespace ugf2sgf
