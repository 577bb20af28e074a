#include "app/look.h"

#include "font_aliases_text.h"
#include "toolkit/font_aliases.h"

namespace ugf2sgf {

void addWindowFontAliases()
{
    // Without the aliases the window still works, in the fonts that fontconfig picks instead.
    toolkit::addFontAliases(windowFontAliasesText);
}

}  // namespace ugf2sgf
