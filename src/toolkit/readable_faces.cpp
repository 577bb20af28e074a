#include "toolkit/readable_faces.h"

#include <algorithm>
#include <cmath>

namespace ugf2sgf::toolkit {
namespace {

double linearChannel(double encoded)
{
    return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
           0.0722 * linearChannel(rgb.blueF());
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette designPalette()
{
    // Qt derives the shades, black text on a white base and grey disabled text from the faces.
    return QPalette(QColor::fromRgb(designFace), QColor::fromRgb(designFace));
}

bool keepsContrast(const QPalette& palette, std::span<const QColor> textColours)
{
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    const QColor button = palette.color(QPalette::Active, QPalette::Button);
    return std::all_of(textColours.begin(), textColours.end(), [&](const QColor& text) {
        return contrastRatio(text, window) >= leastTextContrast && contrastRatio(text, button) >= leastTextContrast;
    });
}

}  // namespace ugf2sgf::toolkit
