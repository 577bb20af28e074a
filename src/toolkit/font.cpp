#include "toolkit/font.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>

#include "toolkit/qt_text.h"

namespace ugf2sgf::toolkit {
namespace {

bool isSystemColor(TColor color)
{
    return (static_cast<std::uint32_t>(color) & 0x80000000u) != 0;
}

QColor qtColor(TColor color)
{
    const auto bgr = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                  static_cast<int>((bgr >> 16) & 0xFFu));
}

}  // namespace

std::optional<QColor> fixedColour(const FontProperties& font)
{
    if (isSystemColor(font.color)) {
        return std::nullopt;
    }
    return qtColor(font.color);
}

QFont qtFont(const FontProperties& font, DesignScale scale)
{
    QFont result(qtText(font.name));
    result.setPixelSize(std::max(1, scale(std::abs(font.height))));
    result.setBold((font.style & fsBold) != 0);
    result.setItalic((font.style & fsItalic) != 0);
    result.setUnderline((font.style & fsUnderline) != 0);
    result.setStrikeOut((font.style & fsStrikeOut) != 0);
    // The charset picked a code page on Windows. Qt's texts are Unicode and its font fallback
    // finds glyphs for any script, so the charset has nothing left to select here.
    return result;
}

void applyFont(QWidget& widget, const FontProperties& font, QPalette::ColorRole textRole, DesignScale scale)
{
    widget.setFont(qtFont(font, scale));
    if (const std::optional<QColor> colour = fixedColour(font)) {
        // Only the enabled groups: a disabled control keeps the style's greyed text.
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Active, textRole, *colour);
        palette.setColor(QPalette::Inactive, textRole, *colour);
        widget.setPalette(palette);
    }
}

}  // namespace ugf2sgf::toolkit
