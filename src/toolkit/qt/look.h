#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include "toolkit/design_scale.h"
#include "toolkit/font.h"

namespace ugf2sgf::toolkit {

QColor qtColour(Rgb colour);
Rgb rgbOf(const QColor& colour);

// The font as Qt should ask fontconfig for it. A name the system lacks is left to fontconfig's
// substitution.
QFont qtFont(const FontProperties& font, DesignScale scale);

// Gives the widget the font and puts its colour into the palette role that its text is drawn
// with. A system colour leaves the role as the platform's style has it.
void applyFont(QWidget& widget, const FontProperties& font, QPalette::ColorRole textRole, DesignScale scale);

// A light palette on the design's face: the window and button faces, their shades, and black
// text on them.
QPalette designPalette();

}  // namespace ugf2sgf::toolkit
