#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/look.h"
#include "support/temporary_folder.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/qt/native.h"

class QWidget;

namespace ugf2sgf::testing {

// What every window test runs in: a fresh working folder and a fresh application object that
// reads failures with failureMessage. When it ends, the busy cursor that the test may have left
// goes first, then the application with its forms, then the folder.
class WindowTestSession {
public:
    explicit WindowTestSession(toolkit::FailureMessage failureMessage = toolkit::whatOf)
        : application_(std::move(failureMessage))
    {
    }
    WindowTestSession(const WindowTestSession&) = delete;
    WindowTestSession& operator=(const WindowTestSession&) = delete;
    ~WindowTestSession();

    toolkit::TApplication& application() { return application_; }

private:
    TemporaryFolder folder_;
    toolkit::TApplication application_;
};

// A small UGF record with LF line breaks; the players tell records apart.
std::string sampleRecord(std::string_view black, std::string_view white);

// The SGF text that the batch layer makes of a record file, read as the batch reads it.
QByteArray expectedOutput(const std::string& recordName);

QByteArray utf8(std::string_view text);

// What a test saw of the error boxes.
struct ErrorBoxSight {
    int timesShown = 0;
    QString text;
    bool plainText = false;  // markup in a message is shown as it is
    QString caption;
    int icon = 0;
    int standardButtons = 0;
    int buttonCount = 0;
    bool applicationModal = false;
    bool mouseCaptured = false;
};

// While it lives, looks for an error box every few milliseconds, also inside the box's own loop:
// a message box that is QApplication::activeModalWidget() is read into sight(), whileOpen runs,
// and the box is closed with its OK button, as a user would.
class ErrorBoxWatch {
public:
    explicit ErrorBoxWatch(std::function<void()> whileOpen = {});

    const ErrorBoxSight& sight() const { return sight_; }

private:
    void look();

    ErrorBoxSight sight_;
    std::function<void()> whileOpen_;
    QTimer timer_;
};

// The clock that the tests' input is stamped by, as a window system stamps it: milliseconds that
// run as time does, never 0.
std::uint32_t inputStamp();

// Clicks a widget in its middle with the left button, stamped by inputStamp.
void click(QWidget& widget);
void click(const toolkit::TButton& button);

// What came of a click on a button whose handler took the mouse capture and then failed.
struct FailedClick {
    ErrorBoxSight box;
    bool handlerResumed = false;    // the handler went on past its failure
    bool mouseCaptured = false;     // the capture was still held after the click
    bool buttonWorksAgain = false;  // a second click, with a handler that does not fail, ran it
};

// Clicks the button with a handler that takes the mouse capture and calls fail, which throws;
// the button's handler is replaced.
FailedClick clickFailing(toolkit::TButton& button, const std::function<void()>& fail);

// Compares a failed click with the application's display of a failure: the handler not resumed,
// the capture released, the loop going on; and no error box when text is null, else one box with
// the text as plain text, under the caption, with the stop icon and one OK button,
// application-modal, opened once the capture was released.
void compareFailedClick(const FailedClick& failed, const QString& caption, const std::optional<QString>& text);

// The test program's entry: the window's font aliases, then Qt, then the tests.
template <class Tests>
int runWindowTests(int argc, char** argv)
{
    addWindowFontAliases();
    QApplication application(argc, argv);
    Tests tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace ugf2sgf::testing
