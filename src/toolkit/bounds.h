#pragma once

namespace ugf2sgf::toolkit {

// A component's place in its form's client area, in design pixels.
struct ControlBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

}  // namespace ugf2sgf::toolkit
