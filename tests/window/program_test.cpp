#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QtTest/QTest>

#include <map>
#include <optional>
#include <string>

#include "app/project.h"
#include "app/unit1.h"
#include "toolkit/application.h"
#include "toolkit/screen.h"
#include "window_test_support.h"

using namespace ugf2sgf;
using namespace ugf2sgf::testing;
using namespace ugf2sgf::toolkit;

namespace {

enum class Ending { ByeByeClick, CloseBox };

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
    return {utf8(form.Label1->caption()), utf8(form.Button1->caption()), form.isVisible()};
}

void backdate(const QString& folder)
{
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        QFile handle(file.filePath());
        QVERIFY(handle.open(QIODevice::ReadWrite));
        QVERIFY(handle.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
}

}  // namespace

Q_DECLARE_METATYPE(Ending)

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
            if (ending == Ending::ByeByeClick) {
                click(*Form1->Button1);
            } else {
                Form1->close();
            }
            afterQuit = sightOf(*Form1);
        });
        // Should the program not end by itself, the test fails rather than hangs.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);

        const int exitCode = runProject(session_->application());

        QVERIFY2(watchdog.isActive(), "the program ended by itself");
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
};

int main(int argc, char** argv)
{
    return runWindowTests<ProgramTest>(argc, argv);
}

#include "program_test.moc"
