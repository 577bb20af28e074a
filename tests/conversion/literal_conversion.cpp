/*
 * Builds the expected SGF text of a record by joining the opening, the stepwise game information,
 * the literal move nodes and the closing.
 */
#include "conversion/literal_conversion.h"

#include "conversion/convert_record.h"
#include "conversion/game_information_oracle.h"
#include "conversion/move_list_oracle.h"

namespace ugf2sgf::testing {

std::string literalConversion(std::string_view recordText)
{
    return std::string(sgfOpening) + gameInformationStepByStep(recordText) + literalMoveList(std::string(recordText)).nodes
        + std::string(sgfClosing);
}

}  // namespace ugf2sgf::testing
