#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/sgf_output.h"

namespace ugf2sgf {

// Every SGF text starts with this: game Go, file format 1, board size 19, then CR LF.
inline constexpr std::string_view sgfOpening = "(;GM[1]FF[1]SZ[19]\r\n";
// The opening of the UTF-8 output: file format 4, whose CA property names the character set.
inline constexpr std::string_view sgfUtf8Opening = "(;GM[1]FF[4]CA[UTF-8]SZ[19]\r\n";
inline constexpr std::string_view sgfClosing = ")";

// The size of the SGF text of a usual record of this size: a move line of five bytes becomes a
// node of six. A buffer of this size holds a small record's output in one piece.
constexpr std::size_t likelySgfTextSize(std::size_t recordSize)
{
    return sgfOpening.size() + recordSize + recordSize / 4 + 256;
}

// Turns the whole text of one UGF record (CR LF line breaks, no zero byte) into the whole text
// of one SGF record, appended to output as it is made: the opening, the game information, the
// move list and the closing. The caller finishes the output.
void appendSgfText(std::string_view recordText, SgfOutput& output);

// The same, into a fresh text.
std::string convertRecord(std::string_view recordText);

}  // namespace ugf2sgf
