#pragma once

#include <string_view>

#include "conversion/sgf_output.h"

namespace ugf2sgf {

// Appends the root node's game-information property lines, in the fixed order
// PB, PW, GN, DT, PC, RE, KM, HA, each found by its key anywhere in the record text.
void appendGameInformation(std::string_view recordText, SgfOutput& output);

}  // namespace ugf2sgf
