#include "toolkit/font_aliases.h"

namespace ugf2sgf::toolkit {

// Windows has the description's fonts, and its font mapper substitutes for any it lacks.
bool addFontAliases(std::string_view /*fontconfigXml*/)
{
    return true;
}

}  // namespace ugf2sgf::toolkit
