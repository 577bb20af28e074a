#pragma once

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <memory>
#include <string>
#include <string_view>

#include "app/look.h"
#include "toolkit/application.h"

class QMessageBox;
class QWidget;

namespace ugf2sgf::testing {

// A fresh, empty folder, made the working directory while the object lives.
class WorkingFolder {
public:
    WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder();

    bool isValid() const { return folder_.isValid(); }

private:
    QString previous_;
    QTemporaryDir folder_;
};

// What every window test runs in: a fresh working folder and a fresh application object. When it
// ends, the application goes first, then the busy cursor it may have left, then the folder.
class WindowTestSession {
public:
    WindowTestSession() : application_(std::make_unique<toolkit::TApplication>()) {}
    WindowTestSession(const WindowTestSession&) = delete;
    WindowTestSession& operator=(const WindowTestSession&) = delete;
    ~WindowTestSession();

    bool isValid() const { return folder_.isValid(); }
    toolkit::TApplication& application() { return *application_; }

private:
    WorkingFolder folder_;
    std::unique_ptr<toolkit::TApplication> application_;
};

// Writes bytes to a file of the working directory, replacing it.
void writeFile(const QString& name, std::string_view bytes);

// The whole content of a file, or an empty array if there is none.
QByteArray readFile(const QString& name);

// A small UGF record with LF line breaks; the players tell records apart.
std::string sampleRecord(std::string_view black, std::string_view white);

// The SGF text that the batch layer makes of a record file, read as the batch reads it.
QByteArray expectedOutput(const std::string& recordName);

QByteArray utf8(std::string_view text);

// What a test saw of an error box.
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

// Reads the box into sight and closes it with its OK button, as a user would.
void seeAndClose(QMessageBox& box, ErrorBoxSight& sight);

// Clicks a widget in its middle with the left button.
void click(QWidget& widget);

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
