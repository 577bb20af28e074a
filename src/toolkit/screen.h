#pragma once

namespace ugf2sgf::toolkit {

enum TCursor : int {
    crDefault = 0,    // no override: every control shows its own cursor
    crHourGlass = -11,
};

// The application-wide cursor, as the application's screen. Only one override is ever in force,
// whatever was set before.
class TScreen {
public:
    TCursor cursor() const;
    void setCursor(TCursor cursor);
};

}  // namespace ugf2sgf::toolkit
