#pragma once

#include <string>

namespace ugf2sgf::testing {

struct LiteralMoveList {
    std::string nodes;
    // The colour of each node in turn, "B" or "W".
    std::string colours;
    // True when the list ended at a coordinate holding a CR or an LF, where a node would
    // otherwise have been written.
    bool endedAtLineBreakCoordinate = false;
};

// The move list worked out the plain way: 1-based positions, clipped substrings, and the rest of
// the record copied after every line. Quadratic, and kept only to check the real one against.
LiteralMoveList literalMoveList(const std::string& recordText);

}  // namespace ugf2sgf::testing
