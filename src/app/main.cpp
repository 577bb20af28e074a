#include <QApplication>

#include "app/look.h"
#include "app/project.h"
#include "toolkit/application.h"

// The tool reads nothing from its command line: Qt is given the program's name alone, so no
// argument can change what it does.
int main()
{
    ugf2sgf::addWindowFontAliases();
    int argc = 1;
    char programName[] = "ugf2sgf";
    char* argv[] = {programName, nullptr};
    QApplication qtApplication(argc, argv);
    ugf2sgf::toolkit::TApplication application(ugf2sgf::shownMessageOf);
    return ugf2sgf::runProject(application);
}
