#pragma once

namespace ugf2sgf {

// Teaches the toolkit the window's font names that Linux systems lack. Call it before the
// platform's application object is made.
void addWindowFontAliases();

}  // namespace ugf2sgf
