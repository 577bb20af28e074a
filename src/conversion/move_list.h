#pragma once

#include <string_view>

#include "conversion/sgf_output.h"

namespace ugf2sgf {

// Appends one move node per move line after the record's first "[Data]" CR LF, with a line break
// after every tenth node. A move line is two coordinate bytes and a comma; the first line of any
// other shape, or whose coordinate holds a CR or an LF, ends the list. The byte after the comma
// gives the node's colour: "B" Black, "W" White; any other byte, or none, the opposite of the
// previous node's colour, Black for the first. Coordinates are lower-cased (A-Z only) and escaped
// like every other SGF value.
void appendMoveList(std::string_view recordText, SgfOutput& output);

}  // namespace ugf2sgf
