#include "toolkit/session.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <memory>

#include "toolkit/win32/wide_text.h"

namespace ugf2sgf::toolkit {

// The C library's argv is in the ANSI code page, which cannot hold every name; the system's own
// UTF-16 command line can.
std::vector<std::string> programArguments(int /*argc*/, char** /*argv*/)
{
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(CommandLineToArgvW(GetCommandLineW(), &count),
                                                                   &LocalFree);
    std::vector<std::string> utf8;
    for (int i = 1; arguments && i < count; ++i) {
        utf8.push_back(utf8Text(arguments.get()[i]));
    }
    return utf8;
}

class ToolkitSession::Native {};

// The buttons and labels are the common controls of version 6 that the program's manifest asks for.
// A Windows session always has its desktop: noDisplayLine is never said.
ToolkitSession::ToolkitSession(std::string_view /*programName*/, std::string_view /*desktopEntryId*/,
                               std::string_view /*noDisplayLine*/)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

ToolkitSession::~ToolkitSession() = default;

bool displayNamed()
{
    return true;
}

}  // namespace ugf2sgf::toolkit
