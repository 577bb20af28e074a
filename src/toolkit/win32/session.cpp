#include "toolkit/session.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cctype>
#include <memory>

#include "platform/win32/handles.h"
#include "platform/win32/paths.h"
#include "platform/win32/wide_text.h"

namespace ugf2sgf::toolkit {

// The C library's argv is in the ANSI code page, which cannot hold every name; the system's own
// UTF-16 command line can.
std::vector<std::string> programArguments(int /*argc*/, char** /*argv*/)
{
    int count = 0;
    const win32::LocalMemory<LPWSTR> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> utf8;
    for (int i = 1; arguments && i < count; ++i) {
        utf8.push_back(win32::shownUtf8(arguments.get()[i]));
        // Explorer's "%V" in quotes gives a drive's root folder as "S:\"", whose backslash
        // escapes the closing quote: the argument S:" is that root, S:\.
        std::string& argument = utf8.back();
        if (argument.size() == 3 && argument[1] == ':' && argument[2] == '"' &&
            std::isalpha(static_cast<unsigned char>(argument[0]))) {
            argument[2] = '\\';
        }
    }
    return utf8;
}

std::string programFolder()
{
    return win32::shownUtf8(win32::programFolder());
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
