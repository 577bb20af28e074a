#include <QDateTime>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>

#include <cstdint>
#include <map>
#include <utility>
#include <sstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "app/folder_choice.h"
#include "app/project.h"
#include "app/unit1.h"
#include "cli/headless_run.h"
#include "toolkit/application.h"
#include "toolkit/screen.h"
#include "window_test_support.h"

using namespace ugf2sgf;
using namespace ugf2sgf::testing;
using namespace ugf2sgf::toolkit;

namespace {

// How the window is closed: its "bye - bye" button, its close box, or a key that the desktops
// close a window with, typed where the keyboard focus is (on the button).
enum class Ending { ByeByeClick, CloseBox, Escape, CtrlQ };

// What a test does with the folder chooser once it is open.
enum class Choice { acceptChosen, cancel };

// A time stamp well before the test ran, so that any rewrite of a file shows.
const QDateTime longAgo = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

struct FileState {
    QByteArray content;
    QDateTime modified;
};

std::map<QString, FileState> filesOfFolder(const QString& folder)
{
    std::map<QString, FileState> files;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        files[file.fileName()] = {utf8(readFile(file.filePath().toStdString())), file.lastModified()};
    }
    return files;
}

struct WindowSight {
    QByteArray label;
    QByteArray button;
    bool visible = false;
};

WindowSight sightOf(const TForm1& form)
{
    return {utf8(form.Label1->caption()), utf8(form.Button1->caption()), form.visible()};
}

void backdate(const QString& folder)
{
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        QFile handle(file.filePath());
        QVERIFY(handle.open(QIODevice::ReadWrite));
        QVERIFY(handle.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
}

// Runs the program's loop with a watchdog that ends it after `seconds`, so that a program that does
// not end by itself fails its test rather than hangs. Gives the exit code, and whether the
// program ended before the watchdog.
template <typename Run>
std::pair<int, bool> runWatched(Run run, int seconds)
{
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(seconds * 1000);
    const int exitCode = run();
    return {exitCode, watchdog.isActive()};
}

}  // namespace

// The user's second act on the button, made while the first click's run goes on.
enum class SecondAct { DoubleClick, Click, Space };

// Posts to a widget, as the window system queues it, a mouse event of the left button at its
// middle or a key event of Space, stamped at stamp.
void postInput(QWidget& widget, QEvent::Type type, std::uint32_t stamp)
{
    QInputEvent* event = nullptr;
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        event = new QKeyEvent(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    } else {
        const QPointF middle = QRectF(widget.rect()).center();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        event = new QMouseEvent(type, middle, widget.mapToGlobal(middle), Qt::LeftButton, held, Qt::NoModifier);
    }
    event->setTimestamp(stamp);
    QCoreApplication::postEvent(&widget, event);
}

Q_DECLARE_METATYPE(Ending)
Q_DECLARE_METATYPE(SecondAct)
Q_DECLARE_METATYPE(Choice)

class ProgramTest : public QObject {
    Q_OBJECT

private:
    std::optional<WindowTestSession> session_;

private slots:
    // The application is made as the program makes it.
    void init() { session_.emplace(shownMessageOf); }

    void cleanup() { session_.reset(); }

    void closingEndsTheProgramWithExitCodeZero_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("convertFirst");
        QTest::addColumn<Ending>("ending");

        QTest::newRow("bye - bye after the batch") << 2 << true << Ending::ByeByeClick;
        QTest::newRow("close box after the batch") << 2 << true << Ending::CloseBox;
        QTest::newRow("close box before any click") << 2 << false << Ending::CloseBox;
        QTest::newRow("close box with no input") << 0 << false << Ending::CloseBox;
        QTest::newRow("Escape before any click") << 2 << false << Ending::Escape;
        QTest::newRow("Escape after the batch") << 2 << true << Ending::Escape;
        QTest::newRow("Ctrl+Q before any click") << 2 << false << Ending::CtrlQ;
        QTest::newRow("Ctrl+Q with no input") << 0 << false << Ending::CtrlQ;
    }

    void closingEndsTheProgramWithExitCodeZero()
    {
        QFETCH(int, records);
        QFETCH(bool, convertFirst);
        QFETCH(Ending, ending);
        for (int i = 0; i < records; ++i) {
            writeFile("game" + std::to_string(i) + ".ugf", sampleRecord("Black", "White"));
        }
        backdate(".");
        std::map<QString, FileState> outputsBeforeQuit;
        WindowSight beforeQuit;
        WindowSight afterQuit;
        // The program's loop runs this once the window is up, and must end by itself after it.
        QTimer::singleShot(0, [&] {
            if (convertFirst) {
                click(*Form1->Button1);
                backdate("SGF");
                outputsBeforeQuit = filesOfFolder("SGF");
            }
            beforeQuit = sightOf(*Form1);
            // With no records the greyed button takes no focus, and the window has the keys.
            QWidget* focused = qtWidget(*Form1).focusWidget() != nullptr ? qtWidget(*Form1).focusWidget() : &qtWidget(*Form1);
            switch (ending) {
            case Ending::ByeByeClick:
                click(*Form1->Button1);
                break;
            case Ending::CloseBox:
                Form1->close();
                break;
            case Ending::Escape:
                QTest::keyClick(focused, Qt::Key_Escape);
                break;
            case Ending::CtrlQ:
                QTest::keyClick(focused, Qt::Key_Q, Qt::ControlModifier);
                break;
            }
            afterQuit = sightOf(*Form1);
        });
        const auto [exitCode, endedByItself] = runWatched([this] { return runProject(session_->application()); }, 5);

        QVERIFY2(endedByItself, "the program ended by itself");
        QCOMPARE(exitCode, 0);
        // Quitting: the window stays as it was until the loop takes the quit.
        QVERIFY(afterQuit.visible);
        QCOMPARE(afterQuit.label, beforeQuit.label);
        QCOMPARE(afterQuit.button, beforeQuit.button);
        const std::map<QString, FileState> inputs = filesOfFolder(".");
        QCOMPARE(inputs.size(), static_cast<std::size_t>(records));
        for (const auto& [name, state] : inputs) {
            QCOMPARE(state.modified, longAgo);
        }
        if (convertFirst) {
            QCOMPARE(beforeQuit.label, QByteArray("UGF ==> SGF OK"));
            QCOMPARE(beforeQuit.button, QByteArray("bye - bye"));
            const std::map<QString, FileState> outputs = filesOfFolder("SGF");
            QCOMPARE(outputs.size(), static_cast<std::size_t>(records));
            for (const auto& [name, state] : outputs) {
                QCOMPARE(state.modified, longAgo);
                QCOMPARE(state.content, outputsBeforeQuit.at(name).content);
            }
        } else {
            QVERIFY(!QFileInfo::exists("SGF"));
        }
    }

    void inputMadeWhileConvertingIsDroppedThenOneClickCloses_data()
    {
        QTest::addColumn<SecondAct>("act");
        QTest::newRow("a double-click on the button") << SecondAct::DoubleClick;
        QTest::newRow("a second click while converting") << SecondAct::Click;
        QTest::newRow("Space typed while converting") << SecondAct::Space;
    }

    // The first click's release and the second act wait in the queue together: the release starts
    // a run of some milliseconds, and the second act, made one millisecond after the release, is
    // handed to the window once the run is done. It is dropped: the window stays at
    // "UGF ==> SGF OK" until one more click closes it.
    void inputMadeWhileConvertingIsDroppedThenOneClickCloses()
    {
        QFETCH(SecondAct, act);
        constexpr int records = 300;
        for (int i = 0; i < records; ++i) {
            writeFile("game" + std::to_string(i) + ".ugf", sampleRecord("Black", "White"));
        }
        int clicks = 0;
        std::optional<WindowSight> afterDropped;
        QTimer::singleShot(0, [&] {
            QWidget& button = qtWidget(*Form1->Button1);
            QObject::connect(&static_cast<QAbstractButton&>(button), &QAbstractButton::clicked, [&clicks] { ++clicks; });
            const std::uint32_t stamp = inputStamp();
            postInput(button, QEvent::MouseButtonPress, stamp);
            postInput(button, QEvent::MouseButtonRelease, stamp);
            switch (act) {
            case SecondAct::DoubleClick:
                postInput(button, QEvent::MouseButtonDblClick, stamp + 1);
                postInput(button, QEvent::MouseButtonRelease, stamp + 1);
                break;
            case SecondAct::Click:
                postInput(button, QEvent::MouseButtonPress, stamp + 1);
                postInput(button, QEvent::MouseButtonRelease, stamp + 1);
                break;
            case SecondAct::Space:
                postInput(button, QEvent::KeyPress, stamp + 1);
                postInput(button, QEvent::KeyRelease, stamp + 1);
                break;
            }
            // Handled after the events above.
            QTimer::singleShot(0, [&] {
                afterDropped = sightOf(*Form1);
                click(*Form1->Button1);
            });
        });
        const auto [exitCode, endedByItself] = runWatched([this] { return runProject(session_->application()); }, 20);

        QVERIFY2(endedByItself, "the program ended by itself");
        QCOMPARE(exitCode, 0);
        QVERIFY(afterDropped.has_value());
        QCOMPARE(afterDropped->label, QByteArray("UGF ==> SGF OK"));
        QCOMPARE(afterDropped->button, QByteArray("bye - bye"));
        QVERIFY(afterDropped->visible);
        QCOMPARE(clicks, 2);
        QCOMPARE(QDir("SGF").entryList(QDir::Files).size(), records);
    }

    void chosenFolderIsTheOneConverted_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<bool>("chooserOpens");
        QTest::addColumn<QString>("converted");  // empty: no window at all

        QTest::newRow("the chooser's folder") << QStringList{"--choose-folder"} << Choice::acceptChosen << true << "chosen";
        QTest::newRow("cancelled: no window") << QStringList{"--choose-folder"} << Choice::cancel << true << "";
        QTest::newRow("a folder given is not asked for")
            << QStringList{"--choose-folder", "given"} << Choice::cancel << false << "given";
        QTest::newRow("no option: the working folder") << QStringList{} << Choice::cancel << false << ".";
    }

    // The folders hold 1, 2 and 3 records, so the count tells which one the window took.
    void chosenFolderIsTheOneConverted()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Choice, choice);
        QFETCH(bool, chooserOpens);
        QFETCH(QString, converted);
        const std::map<QString, int> recordsOfFolder = {{".", 1}, {"chosen", 2}, {"given", 3}};
        for (const auto& [folder, records] : recordsOfFolder) {
            QVERIFY(QDir().mkpath(folder));
            for (int i = 0; i < records; ++i) {
                writeFile(QString("%1/game%2.ugf").arg(folder).arg(i).toStdString(), sampleRecord("Black", "White"));
            }
        }
        const QString chosenPath = QDir::current().absoluteFilePath("chosen");

        std::vector<std::string> argumentTexts;
        for (const QString& argument : arguments) {
            argumentTexts.push_back(argument.toStdString());
        }
        const std::vector<std::string_view> argumentViews(argumentTexts.begin(), argumentTexts.end());
        const WindowCall call = readWindowCall(argumentViews);
        QCOMPARE(call.action, WindowCall::Action::openWindow);

        int choosersSeen = 0;
        bool windowBeforeChoice = false;
        QString chooserFolder;
        std::optional<WindowSight> beforeClick;
        std::optional<WindowSight> afterClick;
        // Polled from whichever loop runs: the chooser's while it is open, then the program's.
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ++choosersSeen;
                windowBeforeChoice = Form1 != nullptr;
                chooserFolder = chooser->directory().absolutePath();
                if (choice == Choice::acceptChosen) {
                    chooser->setDirectory(chosenPath);
                    chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
                } else {
                    chooser->reject();
                }
                return;
            }
            if (Form1 != nullptr && Form1->visible() && !beforeClick) {
                beforeClick = sightOf(*Form1);
                click(*Form1->Button1);
                afterClick = sightOf(*Form1);
                Form1->close();
            }
        });
        driver.start();
        const auto [exitCode, endedByItself] = runWatched([&] { return runWindowCall(session_->application(), call); }, 10);

        QVERIFY2(endedByItself, "the program ended by itself");
        QCOMPARE(exitCode, 0);
        QCOMPARE(choosersSeen, chooserOpens ? 1 : 0);
        QVERIFY2(!windowBeforeChoice, "the chooser opens before the window");
        if (chooserOpens) {
            QCOMPARE(chooserFolder, QDir::currentPath());
        }
        if (converted.isEmpty()) {
            QVERIFY(Form1 == nullptr);
            QVERIFY(session_->application().mainForm() == nullptr);
            QVERIFY(!beforeClick.has_value());
        } else {
            QVERIFY(beforeClick.has_value());
            QCOMPARE(beforeClick->label, "UGF Count = " + QByteArray::number(recordsOfFolder.at(converted)));
            QCOMPARE(afterClick->label, QByteArray("UGF ==> SGF OK"));
        }
        for (const auto& [folder, records] : recordsOfFolder) {
            const QDir outputs(folder + "/SGF");
            if (folder == converted) {
                QCOMPARE(outputs.entryList(QDir::Files).size(), records);
            } else {
                QVERIFY2(!outputs.exists(), qPrintable(folder));
            }
        }
    }
    // Started with no path in the program's own folder: where there are no records (the program
    // double-clicked where it was unzipped) the folder is asked for first; among records they
    // are counted at once, and an empty folder elsewhere opens the window as before.
    void ownFolderWithoutRecordsAsksForTheFolder_data()
    {
        QTest::addColumn<bool>("ownFolder");
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("chooserOpens");

        QTest::newRow("own folder, no records: asked") << true << 0 << true;
        QTest::newRow("own folder, records: counted") << true << 2 << false;
        QTest::newRow("another folder, no records: the window") << false << 0 << false;
    }

    void ownFolderWithoutRecordsAsksForTheFolder()
    {
        QFETCH(bool, ownFolder);
        QFETCH(int, records);
        QFETCH(bool, chooserOpens);
        for (int i = 0; i < records; ++i) {
            writeFile(QString("game%1.ugf").arg(i).toStdString(), sampleRecord("Black", "White"));
        }
        QVERIFY(QDir().mkpath("elsewhere"));
        WindowCall call = readWindowCall({});
        call.programFolder = (ownFolder ? QDir::currentPath() : QDir::current().absoluteFilePath("elsewhere")).toStdString();

        int choosersSeen = 0;
        std::optional<QByteArray> label;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ++choosersSeen;
                chooser->reject();
            } else if (Form1 != nullptr && Form1->visible() && !label) {
                label = QByteArray::fromStdString(Form1->Label1->caption());
                Form1->close();
            }
        });
        driver.start();
        const auto [exitCode, endedByItself] = runWatched([&] { return runWindowCall(session_->application(), call); }, 10);

        QVERIFY2(endedByItself, "the program ended by itself");
        QCOMPARE(exitCode, 0);
        QCOMPARE(choosersSeen, chooserOpens ? 1 : 0);
        if (chooserOpens) {
            QVERIFY2(!label.has_value(), "the chooser cancelled, no window opens");
        } else {
            QVERIFY(label.has_value());
            QCOMPARE(*label, "UGF Count = " + QByteArray::number(records));
        }
    }

    // The records given, as a file manager gives those it opens: exactly they are counted and
    // converted, each into the SGF folder beside it, and no folder is asked for.
    void recordsGivenAreTheOnesConverted()
    {
        for (const QString folder : {".", "a", "b"}) {
            QVERIFY(QDir().mkpath(folder));
            for (const QString name : {"game0.ugf", "game1.UGF"}) {
                writeFile((folder + "/" + name).toStdString(), sampleRecord(folder.toStdString(), name.toStdString()));
            }
        }
        const std::vector<std::string_view> arguments = {"--choose-folder", "a/game0.ugf", "b/game1.UGF", "./b/game0.ugf"};
        const WindowCall call = readWindowCall(arguments);
        QCOMPARE(call.action, WindowCall::Action::openWindow);

        bool chooserSeen = false;
        std::optional<WindowSight> beforeClick;
        std::optional<WindowSight> afterClick;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                chooserSeen = true;
                chooser->reject();
                return;
            }
            if (Form1 != nullptr && Form1->visible() && !beforeClick) {
                beforeClick = sightOf(*Form1);
                click(*Form1->Button1);
                afterClick = sightOf(*Form1);
                Form1->close();
            }
        });
        driver.start();
        QCOMPARE(runWindowCall(session_->application(), call), 0);

        QVERIFY(!chooserSeen);
        QVERIFY(beforeClick.has_value());
        QCOMPARE(beforeClick->label, QByteArray("UGF Count = 3"));
        QCOMPARE(afterClick->label, QByteArray("UGF ==> SGF OK"));
        QVERIFY(!QFileInfo::exists("SGF"));
        QCOMPARE(QDir("a/SGF").entryList(QDir::Files), QStringList{"game0.sgf"});
        QCOMPARE(QDir("b/SGF").entryList(QDir::Files), (QStringList{"game0.sgf", "game1.sgf"}));
        QCOMPARE(utf8(readFile("a/SGF/game0.sgf")), expectedOutput("a/game0.ugf"));
        QCOMPARE(utf8(readFile("b/SGF/game1.sgf")), expectedOutput("b/game1.UGF"));
        QCOMPARE(utf8(readFile("b/SGF/game0.sgf")), expectedOutput("b/game0.ugf"));
    }

    // The window started with --utf8 and the runner with --utf8 write the same files, byte for byte.
    void utf8WindowWritesWhatTheRunnerWrites()
    {
        // ソ (0x83 0x5C) and ゾ (0x83 0x5D) end in "\" and "]" in code page 932; ｶﾅ is half-width.
        const std::map<std::string, std::string> records = {
            {"a.ugf", sampleRecord("\x83\x5C\x83\x7B\x83\x8C\x83\x74", "\x83\x5D\x83\x8B\x83\x5E\x83\x93")},
            {"b.UGF", sampleRecord("\xB6\xC5", "Beta10")},
        };
        for (const QString folder : {"window", "runner"}) {
            QVERIFY(QDir().mkpath(folder));
            for (const auto& [name, text] : records) {
                writeFile(folder.toStdString() + "/" + name, text);
            }
        }

        std::ostringstream out;
        std::ostringstream err;
        const std::vector<std::string_view> runnerArguments = {"--utf8", "runner"};
        QCOMPARE(runHeadless(runnerArguments, out, err), 0);
        QCOMPARE(err.str(), std::string());

        const std::vector<std::string_view> windowArguments = {"--utf8", "window"};
        const WindowCall call = readWindowCall(windowArguments);
        QCOMPARE(call.action, WindowCall::Action::openWindow);
        std::optional<WindowSight> afterClick;
        QTimer driver;
        driver.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (Form1 != nullptr && Form1->visible() && !afterClick) {
                click(*Form1->Button1);
                afterClick = sightOf(*Form1);
                Form1->close();
            }
        });
        driver.start();
        QCOMPARE(runWindowCall(session_->application(), call), 0);
        QVERIFY(afterClick.has_value());
        QCOMPARE(afterClick->label, QByteArray("UGF ==> SGF OK"));

        const auto windowFiles = filesOfFolder("window/SGF");
        const auto runnerFiles = filesOfFolder("runner/SGF");
        QCOMPARE(windowFiles.size(), records.size());
        QCOMPARE(runnerFiles.size(), records.size());
        for (const auto& [name, file] : windowFiles) {
            QVERIFY2(runnerFiles.contains(name), qPrintable(name));
            QCOMPARE(file.content, runnerFiles.at(name).content);
            QVERIFY(file.content.startsWith("(;GM[1]FF[4]CA[UTF-8]SZ[19]\r\n"));
        }
        QVERIFY(windowFiles.at("a.sgf").content.contains(QString::fromUtf8("PB[ソボレフ2k]").toUtf8()));
        QVERIFY(windowFiles.at("a.sgf").content.contains(QString::fromUtf8("PW[ゾルタン1d]").toUtf8()));
    }
};

int main(int argc, char** argv)
{
    return runWindowTests<ProgramTest>(argc, argv);
}

#include "program_test.moc"
