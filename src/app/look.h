#pragma once

namespace ugf2sgf {

// Teaches fontconfig the window's font names that Linux systems lack. Call it before the
// QApplication is made.
void addWindowFontAliases();

}  // namespace ugf2sgf
