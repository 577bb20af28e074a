#pragma once

#include <QColor>
#include <QPalette>

#include <span>

namespace ugf2sgf::toolkit {

// The face that a description's fixed text colours were chosen for: the Windows button face
// (clBtnFace), red, green and blue 240.
inline constexpr QRgb designFace = 0xFFF0F0F0;

// The least contrast that text keeps against what lies behind it, as WCAG 2 reckons contrast.
inline constexpr double leastTextContrast = 4.5;

// The WCAG 2 contrast ratio of two colours, from 1 (the same luminance) to 21 (black on white).
double contrastRatio(const QColor& first, const QColor& second);

// A light palette on the design's face: the window and button faces, their shades, and black
// text on them.
QPalette designPalette();

// True when each colour keeps leastTextContrast against both the window face and the button face
// of the palette's active group.
bool keepsContrast(const QPalette& palette, std::span<const QColor> textColours);

}  // namespace ugf2sgf::toolkit
