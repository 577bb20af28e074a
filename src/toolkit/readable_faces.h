#pragma once

#include "toolkit/font.h"

namespace ugf2sgf::toolkit {

// The face that a description's fixed text colours were chosen for: the Windows button face
// (clBtnFace), red, green and blue 240.
inline constexpr Rgb designFace{240, 240, 240};

// The least contrast that text keeps against what lies behind it, as WCAG 2 reckons contrast.
inline constexpr double leastTextContrast = 4.5;

// The WCAG 2 contrast ratio of two colours, from 1 (the same luminance) to 21 (black on white).
double contrastRatio(Rgb first, Rgb second);

}  // namespace ugf2sgf::toolkit
