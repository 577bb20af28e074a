#pragma once

namespace ugf2sgf::toolkit {

enum TCursor : int {
    crDefault = 0,    // no override: every control shows its own cursor
    crHourGlass = -11,
};

// The application-wide cursor. Only one override is ever in force, whatever was set before.
class TScreen {
public:
    TCursor Cursor() const;
    void setCursor(TCursor cursor);
};

extern TScreen* const Screen;

}  // namespace ugf2sgf::toolkit
