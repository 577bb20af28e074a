#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <string_view>

#include "toolkit/design_scale.h"

namespace ugf2sgf::toolkit {

// A colour as 0x00BBGGRR, or a system colour when the top bit is set.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);

enum TFontCharset : std::uint8_t {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SHIFTJIS_CHARSET = 128,
};

enum TFontStyle : unsigned {
    fsBold = 1u << 0,
    fsItalic = 1u << 1,
    fsUnderline = 1u << 2,
    fsStrikeOut = 1u << 3,
};
using TFontStyles = unsigned;

struct FontProperties {
    TFontCharset charset = DEFAULT_CHARSET;
    TColor color = clWindowText;
    // The character height in pixels without internal leading (the em size), written negative
    // as form descriptions store it.
    int height = -11;
    std::string_view name;
    TFontStyles style = 0;
};

// The text colour that the font fixes, or nothing for a system colour, which the platform's
// palette gives.
std::optional<QColor> fixedColour(const FontProperties& font);

// The font as Qt should ask fontconfig for it. A name the system lacks is left to fontconfig's
// substitution.
QFont qtFont(const FontProperties& font, DesignScale scale);

// Gives the widget the font and puts its colour into the palette role that its text is drawn
// with. A system colour leaves the role as the platform's style has it.
void applyFont(QWidget& widget, const FontProperties& font, QPalette::ColorRole textRole, DesignScale scale);

}  // namespace ugf2sgf::toolkit
