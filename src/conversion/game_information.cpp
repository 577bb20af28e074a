#include "conversion/game_information.h"

namespace ugf2sgf {

void appendGameInformation(std::string_view /*recordText*/, std::string& /*output*/)
{
}

}  // namespace ugf2sgf
