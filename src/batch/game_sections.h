#pragma once

#include <string_view>

namespace ugf2sgf {

// A record text that holds neither a "[Header]" nor a "[Data]" section is no game record (an
// empty file, other bytes, an SGF file named .ugf): it is converted all the same, and the
// programs say that no game was found in it.
inline bool holdsNoGame(std::string_view recordText)
{
    return recordText.find("[Header]") == std::string_view::npos
        && recordText.find("[Data]") == std::string_view::npos;
}

}  // namespace ugf2sgf
