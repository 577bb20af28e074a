#include "conversion/move_list.h"

namespace ugf2sgf {

void appendMoveList(std::string_view /*recordText*/, std::string& /*output*/)
{
}

}  // namespace ugf2sgf
