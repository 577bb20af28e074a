#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/folder_choice.h"
#include "app/look.h"
#include "app/project.h"
#include "platform/standard_streams.h"
#include "platform/translation.h"
#include "toolkit/application.h"
#include "toolkit/session.h"

// The window program's entry, the same on every back end of the toolkit.
//
// The arguments are read first, before the toolkit's platform is set up, so that --help,
// --version and a wrong call are answered without a display.
int main(int argc, char** argv)
{
    ugf2sgf::platform::failWritesToClosedPipes();
    ugf2sgf::platform::useMessageCatalogue();
    const std::vector<std::string> given = ugf2sgf::toolkit::programArguments(argc, argv);
    const std::vector<std::string_view> arguments(given.begin(), given.end());
    ugf2sgf::WindowCall call = ugf2sgf::readWindowCall(arguments);
    const std::string noDisplay = std::string("ugf2sgf: ") + ugf2sgf::platform::translated("no display to open the window on");
    if (const std::optional<int> exitCode = ugf2sgf::answerWithoutWindow(call, std::cout, std::cerr)) {
        // A desktop launch shows no standard error: a refused path is told in a box as well.
        if (call.action == ugf2sgf::WindowCall::Action::openWindow && ugf2sgf::toolkit::displayNamed()) {
            if (const auto checked = ugf2sgf::inputsOf(call.paths); const auto* problem = std::get_if<std::string>(&checked)) {
                const ugf2sgf::toolkit::ToolkitSession session("ugf2sgf", "io.github.ugf2sgf.ugf2sgf", noDisplay);
                ugf2sgf::toolkit::TApplication application(ugf2sgf::shownMessageOf);
                application.setTitle("ugf2sgf");
                application.showMessage(*problem);
            }
        }
        return *exitCode;
    }

    ugf2sgf::addWindowFontAliases();
    // The desktop entry's id: Wayland compositors match the window to the entry by it.
    const ugf2sgf::toolkit::ToolkitSession session("ugf2sgf", "io.github.ugf2sgf.ugf2sgf", noDisplay);
    ugf2sgf::toolkit::TApplication application(ugf2sgf::shownMessageOf);
    call.programFolder = ugf2sgf::toolkit::programFolder();
    return ugf2sgf::runWindowCall(application, call);
}
