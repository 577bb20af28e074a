#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ugf2sgf::toolkit {

// A colour as 0x00BBGGRR, or a system colour when the top bit is set.
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);

// A colour's red, green and blue, 0 to 255 each.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

enum TFontCharset : std::uint8_t {
    ANSI_CHARSET = 0,
    DEFAULT_CHARSET = 1,
    SHIFTJIS_CHARSET = 128,
};

// Bold is the only style a description uses.
enum TFontStyle : unsigned {
    fsBold = 1u << 0,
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
constexpr std::optional<Rgb> fixedColour(const FontProperties& font)
{
    const auto bgr = static_cast<std::uint32_t>(font.color);
    if ((bgr & 0x80000000u) != 0) {
        return std::nullopt;
    }
    return Rgb{static_cast<std::uint8_t>(bgr & 0xFFu), static_cast<std::uint8_t>((bgr >> 8) & 0xFFu),
               static_cast<std::uint8_t>((bgr >> 16) & 0xFFu)};
}

}  // namespace ugf2sgf::toolkit
