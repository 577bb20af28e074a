#pragma once

#include <string>
#include <string_view>

namespace ugf2sgf {

// Appends the root node's game-information property lines, in the fixed order
// PB, PW, GN, DT, PC, RE, KM, HA, each found by its key anywhere in the record text.
void appendGameInformation(std::string_view recordText, std::string& output);

}  // namespace ugf2sgf
