#pragma once

#include <string>
#include <string_view>

namespace ugf2sgf::testing {

// The seven game-information steps written out plainly, one text operation at a time, with
// 1-based positions and fresh copies; slow but easy to check line by line against the rules.
// The equivalence test holds the real steps to it.
std::string gameInformationStepByStep(std::string_view recordText);

}  // namespace ugf2sgf::testing
