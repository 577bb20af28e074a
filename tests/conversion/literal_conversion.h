#pragma once

#include <string>
#include <string_view>

namespace ugf2sgf::testing {

// The whole SGF text of a record text worked out by the literal oracles: the opening, the
// game-information steps one at a time, the plain move list and the closing. What a test expects
// of a conversion, made without the code under test.
std::string literalConversion(std::string_view recordText);

}  // namespace ugf2sgf::testing
