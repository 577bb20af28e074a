#pragma once

namespace ugf2sgf::toolkit {

// Sizes in a form description are design pixels at the description's pixels per inch; on a
// screen of another resolution the form and everything on it grow or shrink by the same ratio.
class DesignScale {
public:
    constexpr DesignScale(int screenPixelsPerInch, int designPixelsPerInch)
        : screen_(screenPixelsPerInch > 0 ? screenPixelsPerInch : designPixelsPerInch),
          design_(designPixelsPerInch > 0 ? designPixelsPerInch : 1)
    {
    }

    // Rounded to the nearest pixel, as the ratio of two resolutions rarely divides evenly.
    constexpr int operator()(int designPixels) const
    {
        const long long scaled = static_cast<long long>(designPixels) * screen_;
        const long long half = design_ / 2;
        return static_cast<int>(scaled >= 0 ? (scaled + half) / design_ : -((-scaled + half) / design_));
    }

private:
    int screen_;
    int design_;
};

}  // namespace ugf2sgf::toolkit
