#pragma once

#include <string>
#include <string_view>

namespace ugf2sgf::testing {

// Converts one record and holds the result to everything that must be true of any input: it
// begins with the opening and ends with ")", it tokenises strictly as SGF with exactly the
// properties and nodes we write, and it equals the literal, step-by-step conversion of the test
// oracles; its UTF-8 output is well-formed UTF-8 with the same nodes, each value transcoded.
// Returns what is wrong, or an empty text when nothing is. The fuzz target and the regression
// corpus test share it, so a finding of one is checked the same way by the other.
std::string conversionFault(std::string_view recordText);

}  // namespace ugf2sgf::testing
