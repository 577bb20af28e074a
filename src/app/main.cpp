#include <QApplication>

#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/folder_choice.h"
#include "app/look.h"
#include "app/project.h"
#include "platform/translation.h"
#include "toolkit/application.h"

// The program's entry on the toolkit's Qt back end, and the one file of the program that sees Qt:
// it makes the QApplication that the toolkit's objects live in.
//
// The arguments are read here, before Qt is made, so that --help, --version and a wrong call are
// answered without a display. Qt is given the program's name alone: no argument reaches it.
int main(int argc, char** argv)
{
    ugf2sgf::platform::useMessageCatalogue();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const ugf2sgf::WindowCall call = ugf2sgf::readWindowCall(arguments);
    if (const std::optional<int> exitCode = ugf2sgf::answerWithoutWindow(call, std::cout, std::cerr)) {
        return *exitCode;
    }

    ugf2sgf::addWindowFontAliases();
    int qtArgc = 1;
    char programName[] = "ugf2sgf";
    char* qtArgv[] = {programName, nullptr};
    QApplication qtApplication(qtArgc, qtArgv);
    // The desktop entry's id: Wayland compositors match the window to the entry by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.ugf2sgf.ugf2sgf"));
    ugf2sgf::toolkit::TApplication application(ugf2sgf::shownMessageOf);
    return ugf2sgf::runWindowCall(application, call);
}
