#include "toolkit/session.h"

#include <QApplication>
#include <QString>
#include <QMessageLogContext>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace ugf2sgf::toolkit {
namespace {

// What Qt says while its application is made, held back until it is known whether the platform
// found a display: then it goes on as Qt would have written it; without one, a fatal message
// ends the program with the session's one line instead of Qt's abort.
struct HeldMessages {
    std::string noDisplayLine;
    std::vector<std::string> lines;
    QtMessageHandler previous = nullptr;
};
HeldMessages* held = nullptr;

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const std::string line = qFormatLogMessage(type, context, message).toStdString();
    if (type != QtFatalMsg) {
        held->lines.push_back(line);
        return;
    }
    const std::string& reason = held->lines.empty() ? line : held->lines.front();
    std::fprintf(stderr, "%s: %s\n", held->noDisplayLine.c_str(), reason.c_str());
    std::fflush(stderr);
    std::_Exit(2);
}

// Holds Qt's messages for as long as it lives, when there is a line to say without a display.
class MessagesHeld {
public:
    explicit MessagesHeld(std::string_view noDisplayLine)
    {
        if (!noDisplayLine.empty()) {
            messages_.noDisplayLine = noDisplayLine;
            held = &messages_;
            messages_.previous = qInstallMessageHandler(holdMessage);
        }
    }
    MessagesHeld(const MessagesHeld&) = delete;
    MessagesHeld& operator=(const MessagesHeld&) = delete;
    ~MessagesHeld()
    {
        if (held != &messages_) {
            return;
        }
        qInstallMessageHandler(messages_.previous);
        held = nullptr;
        for (const std::string& line : messages_.lines) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }

private:
    HeldMessages messages_;
};

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv)
{
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

bool displayNamed()
{
    const auto named = [](const char* variable) { return !qEnvironmentVariableIsEmpty(variable); };
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(';'), 0, 0);
    if (platform.isEmpty()) {
        return named("DISPLAY") || named("WAYLAND_DISPLAY");
    }
    if (platform.startsWith(QLatin1String("xcb"))) {
        return named("DISPLAY");
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        return named("WAYLAND_DISPLAY");
    }
    return true;  // offscreen, a framebuffer, VNC: a platform of its own
}

std::string programFolder()
{
    return QCoreApplication::applicationDirPath().toStdString();
}

// Qt keeps the argument count and list it is made with for its whole life: they live beside it.
// It is given the program's name alone, so that no argument of the program is taken as Qt's.
class ToolkitSession::Native {
public:
    Native(std::string_view programName, std::string_view noDisplayLine)
        : held_(std::make_unique<MessagesHeld>(noDisplayLine)), name_(programName), argv_{name_.data(), nullptr},
          application_(argc_, argv_)
    {
        held_.reset();
    }

private:
    std::unique_ptr<MessagesHeld> held_;
    int argc_ = 1;
    std::string name_;
    char* argv_[2];
    QApplication application_;
};

ToolkitSession::ToolkitSession(std::string_view programName, std::string_view desktopEntryId,
                               std::string_view noDisplayLine)
    : native_(std::make_unique<Native>(programName, noDisplayLine))
{
    if (!desktopEntryId.empty()) {
        QGuiApplication::setDesktopFileName(QString::fromUtf8(desktopEntryId.data(), static_cast<qsizetype>(desktopEntryId.size())));
    }
}

ToolkitSession::~ToolkitSession() = default;

}  // namespace ugf2sgf::toolkit
