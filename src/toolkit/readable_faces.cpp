/*
 * Reckons contrast the WCAG 2 way: each sRGB channel is linearised, the three are weighted into
 * one relative luminance, and two luminances give a ratio.
 */
#include "toolkit/readable_faces.h"

#include <algorithm>
#include <cmath>

namespace ugf2sgf::toolkit {
namespace {

double linearChannel(std::uint8_t channel)
{
    const double encoded = channel / 255.0;
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double relativeLuminance(Rgb colour)
{
    return 0.2126 * linearChannel(colour.red) + 0.7152 * linearChannel(colour.green) +
           0.0722 * linearChannel(colour.blue);
}

}  // namespace

double contrastRatio(Rgb first, Rgb second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // The lighter luminance goes over the darker, each plus 0.05. White on black gives 1.05 / 0.05
    // = 21, and two equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace ugf2sgf::toolkit
