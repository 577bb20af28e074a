#pragma once

#include <string_view>

namespace ugf2sgf::toolkit {

// Adds the rules of a fontconfig file (aliases for font names that a form description uses but
// the system may lack) to the process's font configuration. Call it before the first font is
// matched. Returns false if fontconfig refused the text. A back end whose platform has the
// fonts of its own takes nothing and returns true.
bool addFontAliases(std::string_view fontconfigXml);

}  // namespace ugf2sgf::toolkit
