#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ugf2sgf::toolkit {

// The program's arguments after its name, UTF-8 where the platform passes them otherwise (as
// UTF-16 on Windows), else as given. Needs no session: a program may read them first.
std::vector<std::string> programArguments(int argc, char** argv);

// True when the platform names a display to open windows on (on Qt's X11 and Wayland platforms,
// DISPLAY or WAYLAND_DISPLAY; a Windows desktop always). Needs no session.
bool displayNamed();

// The folder that holds the program's own file, UTF-8; empty where it cannot be told. Needs the
// session.
std::string programFolder();

// What the back end's platform needs before the first toolkit object is made and after the last
// is gone: Qt's application object on Qt, the common controls on Win32. A program makes one,
// then its TApplication.
class ToolkitSession {
public:
    // The program's name, where the platform asks for one; the id of its desktop entry, where
    // the platform matches windows to entries by it (Wayland's compositors), else unused. Where
    // the platform finds no display to open windows on, noDisplayLine, when given, goes to
    // standard error, followed by the platform's own reason, and the program exits with code 2.
    explicit ToolkitSession(std::string_view programName, std::string_view desktopEntryId = {},
                            std::string_view noDisplayLine = {});
    ToolkitSession(const ToolkitSession&) = delete;
    ToolkitSession& operator=(const ToolkitSession&) = delete;
    ~ToolkitSession();

private:
    class Native;
    std::unique_ptr<Native> native_;
};

}  // namespace ugf2sgf::toolkit
