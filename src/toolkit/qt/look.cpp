#include "toolkit/qt/look.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "toolkit/qt/qt_text.h"
#include "toolkit/readable_faces.h"

namespace ugf2sgf::toolkit {

QColor qtColour(Rgb colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

Rgb rgbOf(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return Rgb{static_cast<std::uint8_t>(rgb.red()), static_cast<std::uint8_t>(rgb.green()),
               static_cast<std::uint8_t>(rgb.blue())};
}

QFont qtFont(const FontProperties& font, DesignScale scale)
{
    QFont result(qtText(font.name));
    result.setPixelSize(std::max(1, scale(std::abs(font.height))));
    result.setBold((font.style & fsBold) != 0);
    // The charset picked a code page on Windows. Qt's texts are Unicode and its font fallback
    // finds glyphs for any script, so the charset has nothing left to select here.
    return result;
}

void applyFont(QWidget& widget, const FontProperties& font, QPalette::ColorRole textRole, DesignScale scale)
{
    widget.setFont(qtFont(font, scale));
    if (const std::optional<Rgb> colour = fixedColour(font)) {
        // Only the enabled groups: a disabled control keeps the style's greyed text.
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Active, textRole, qtColour(*colour));
        palette.setColor(QPalette::Inactive, textRole, qtColour(*colour));
        widget.setPalette(palette);
    }
}

QPalette designPalette()
{
    // Qt derives the shades, black text on a white base and grey disabled text from the faces.
    return QPalette(qtColour(designFace), qtColour(designFace));
}

}  // namespace ugf2sgf::toolkit
