#include "conversion/convert_record.h"

#include "conversion/game_information.h"
#include "conversion/move_list.h"

namespace ugf2sgf {

std::string convertRecord(std::string_view recordText)
{
    std::string output;
    // One allocation covers the usual record: a move line of five bytes becomes a node of six.
    output.reserve(sgfOpening.size() + recordText.size() + recordText.size() / 4 + 256);
    output += sgfOpening;
    appendGameInformation(recordText, output);
    appendMoveList(recordText, output);
    output += sgfClosing;
    return output;
}

}  // namespace ugf2sgf
