#include "conversion/convert_record.h"

#include "conversion/game_information.h"
#include "conversion/move_list.h"

namespace ugf2sgf {

void appendSgfText(std::string_view recordText, std::string& sgfText)
{
    sgfText += sgfOpening;
    appendGameInformation(recordText, sgfText);
    appendMoveList(recordText, sgfText);
    sgfText += sgfClosing;
}

std::string convertRecord(std::string_view recordText)
{
    std::string sgfText;
    sgfText.reserve(likelySgfTextSize(recordText.size()));
    appendSgfText(recordText, sgfText);
    return sgfText;
}

}  // namespace ugf2sgf
