#include "toolkit/session.h"

#include <QApplication>
#include <QString>

namespace ugf2sgf::toolkit {

std::vector<std::string> programArguments(int argc, char** argv)
{
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::string programFolder()
{
    return QCoreApplication::applicationDirPath().toStdString();
}

// Qt keeps the argument count and list it is made with for its whole life: they live beside it.
// It is given the program's name alone, so that no argument of the program is taken as Qt's.
class ToolkitSession::Native {
public:
    explicit Native(std::string_view programName)
        : name_(programName), argv_{name_.data(), nullptr}, application_(argc_, argv_)
    {
    }

private:
    int argc_ = 1;
    std::string name_;
    char* argv_[2];
    QApplication application_;
};

ToolkitSession::ToolkitSession(std::string_view programName, std::string_view desktopEntryId)
    : native_(std::make_unique<Native>(programName))
{
    if (!desktopEntryId.empty()) {
        QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopEntryId.data(), static_cast<qsizetype>(desktopEntryId.size())));
    }
}

ToolkitSession::~ToolkitSession() = default;

}  // namespace ugf2sgf::toolkit
