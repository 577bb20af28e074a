/*
 * Loads alias rules, parsed from memory, into fontconfig's current configuration.
 */
#include "toolkit/font_aliases.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace ugf2sgf::toolkit {

bool addFontAliases(std::string_view fontconfigXml)
{
    FcConfig* config = FcConfigGetCurrent();
    if (config == nullptr) {
        return false;
    }
    // fontconfig reads a zero-terminated text.
    const std::string text(fontconfigXml);
    // FcTrue asks fontconfig to report errors in the text, and a failed parse makes this false.
    return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(text.c_str()), FcTrue) == FcTrue;
}

}  // namespace ugf2sgf::toolkit
