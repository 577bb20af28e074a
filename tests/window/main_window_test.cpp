/*
 * Drives the program's main window under Qt Test, in each test's working folder. It checks what
 * the window shows at start-up, after a click converts the records, after paths are dropped on it,
 * and when a record or the window itself fails. Each test writes sample records and makes the form
 * through the session's application. It then reads the outcome from the form's own properties and
 * from the Qt widgets behind them. Pixel helpers grab widgets to measure colour, contrast and
 * icons. An event filter records every paint of the status line, so the busy state can be seen
 * while a click is still running.
 */
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QMessageBox>
#include <QPalette>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>

#include <new>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/project.h"
#include "app/unit1.h"
#include "batch/batch_run.h"
#include "batch/failures.h"
#include "batch/file_table.h"
#include "toolkit/application.h"
#include "toolkit/qt/look.h"
#include "toolkit/qt/native.h"
#include "toolkit/readable_faces.h"
#include "toolkit/screen.h"
#include "window_test_support.h"

using namespace ugf2sgf;
using namespace ugf2sgf::testing;
using namespace ugf2sgf::toolkit;

namespace {

// The window's caption, leading space included, compared byte for byte as UTF-8.
constexpr std::string_view caption = " UGF ==> SFG 大量一括変換 (ファイル数上限=499)";
// The application's title, which the error and information boxes also take as their caption.
constexpr std::string_view title = "UGF ==> SFG 大量一括変換";

// What the window shows: the status line, the button and the screen cursor.
struct Look {
    // The form's own caption in UTF-8 bytes, so a comparison catches any difference in encoding.
    QByteArray label;
    QByteArray button;
    bool buttonEnabled;
    // True only when Qt's override cursor is set and is the wait cursor. No override cursor counts
    // as not busy.
    bool hourGlass;
};

// The captions and the enabled flag come from the form's own properties. The cursor comes from
// Qt's override cursor.
Look lookOf(const TForm1& form)
{
    return {utf8(form.Label1->caption()), utf8(form.Button1->caption()), form.Button1->enabled(),
            QGuiApplication::overrideCursor() != nullptr && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor};
}

// Counts pixels close to a colour, so a test can tell that text was drawn in it.
int pixelsNear(const QImage& image, QColor colour)
{
    // The count of pixels close to the colour, found by visiting every pixel of the image.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Every channel must lie within 23 of the colour's. For green (0,128,0), a pixel of
            // (10,140,5) counts, but one of (0,152,0) does not.
            if (std::abs(pixel.red() - colour.red()) < 24 && std::abs(pixel.green() - colour.green()) < 24 &&
                std::abs(pixel.blue() - colour.blue()) < 24) {
                ++count;
            }
        }
    }
    return count;
}

// Throws what a row of the program's failure table names.
[[noreturn]] void failAs(const QString& kind)
{
    if (kind == "Exception") {
        throw Exception("Plain failure");
    }
    if (kind == "EFOpenError") {
        throw EFOpenError("game.ugf");
    }
    if (kind == "EAbort") {
        throw EAbort();
    }
    // The kind named "out of memory" is thrown as std::bad_alloc, so the window's reading of that
    // failure is what gets tested.
    if (kind == "out of memory") {
        throw std::bad_alloc();
    }
    // Any kind not named above falls through to here, such as the row "std::runtime_error".
    throw std::runtime_error("Standard library failure");
}

// Text of one colour as drawn on a widget, and what lies behind it.
struct TextOnFace {
    int textPixels = 0;           // pixels of the text's colour
    double leastContrast = 0.0;   // between the text's colour and the pixels behind it
    QColor face;                  // the colour most of the pixels behind it have
    double shareBehind = 0.0;     // of the pixels inside the inset: text of the face's colour has none
};

// The pixels behind the text are those at least three pixels away from any pixel of the text's
// colour, and at least inset pixels inside the image's edges (a button's frame and focus mark).
TextOnFace textOnFace(const QImage& image, QColor text, int inset)
{
    const int width = image.width();
    const int height = image.height();
    // One flag per pixel, row by row, at index y * width + x, marking the pixels taken as text.
    std::vector<bool> ofText(static_cast<std::size_t>(width * height));
    TextOnFace seen;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - text.red()) < 24 && std::abs(pixel.green() - text.green()) < 24 &&
                std::abs(pixel.blue() - text.blue()) < 24) {
                ofText[static_cast<std::size_t>(y * width + x)] = true;
                ++seen.textPixels;
            }
        }
    }
    // Pixels within three of a text pixel in either direction, a 7 x 7 square, are left out. This
    // way the edge pixels between text and face do not enter the measure.
    constexpr int reach = 3;
    const auto nearText = [&](int x, int y) {
        for (int v = std::max(0, y - reach); v <= std::min(height - 1, y + reach); ++v) {
            for (int u = std::max(0, x - reach); u <= std::min(width - 1, x + reach); ++u) {
                if (ofText[static_cast<std::size_t>(v * width + u)]) {
                    return true;
                }
            }
        }
        return false;
    };
    std::map<QRgb, int> behind;
    // Stays at 21 when no pixel lies behind the text. Otherwise it ends as the least ratio found
    // over those pixels.
    seen.leastContrast = 21.0;
    // Only pixels at least inset pixels from every edge are looked at. For a 227 x 44 button with
    // inset 5, that is columns 5 to 221 and rows 5 to 38.
    for (int y = inset; y < height - inset; ++y) {
        for (int x = inset; x < width - inset; ++x) {
            if (!nearText(x, y)) {
                const QColor pixel = image.pixelColor(x, y);
                seen.leastContrast = std::min(seen.leastContrast, contrastRatio(rgbOf(text), rgbOf(pixel)));
                ++behind[pixel.rgb()];
            }
        }
    }
    int behindPixels = 0;
    for (const auto& [colour, count] : behind) {
        behindPixels += count;
    }
    // The share of the inset area that lies behind the text. For a 100 x 40 label with inset 0 and
    // 1000 pixels behind, the share is 1000 / 4000 = 0.25.
    seen.shareBehind = static_cast<double>(behindPixels) / ((width - 2 * inset) * (height - 2 * inset));
    // The face is the colour held by the most pixels behind the text. On a tie, the colour of
    // lower QRgb value wins, because the map is ordered by it. With no pixel behind the text, face
    // stays an invalid QColor.
    const auto most = std::max_element(behind.begin(), behind.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most != behind.end()) {
        seen.face = QColor::fromRgb(most->first);
    }
    return seen;
}

// A palette whose window and button faces are of one colour, with the text colours that Qt
// picks for it: white on a dark face, black on a light one.
QPalette paletteOnFace(QColor face)
{
    // QPalette's two-colour constructor takes the button colour and the window colour, and derives
    // the other roles from them.
    return QPalette(face, face);
}

// Drags the paths onto the widget as a file manager does, as local files' URLs, or as a URL of
// the web when one begins with "http"; drops them when the widget takes the drag. Gives whether
// it took the drag.
bool dragAndDrop(QWidget& widget, const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths) {
        // A local path is first made absolute against the working directory, so the widget
        // receives whole file URLs.
        urls.push_back(path.startsWith("http") ? QUrl(path) : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    }
    QMimeData data;
    data.setUrls(urls);
    const QPoint middle = widget.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    // The drop is sent only when the widget takes drops at all and accepted the enter event. A
    // drag refused at entry gives false and sends no drop.
    if (!widget.acceptDrops() || !enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &drop);
    return true;
}

// Records what the status line showed each time it was painted.
class PaintWitness : public QObject {
public:
    // One paint of the label. outputFolderExists records whether the batch had made its SGF folder
    // at the moment of the paint.
    struct Paint {
        QString text;
        int width;
        bool hourGlass;
        bool outputFolderExists;
    };

    // Installs itself as the label's event filter, so every event sent to the label passes through
    // eventFilter first.
    explicit PaintWitness(QWidget& label) : label_(label) { label.installEventFilter(this); }

    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only paint events of the watched label are recorded, with the cursor and the folder as
        // they stand at that moment.
        if (watched == &label_ && event->type() == QEvent::Paint) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            paints.push_back({static_cast<QLabel&>(label_).text(), label_.width(),
                              cursor != nullptr && cursor->shape() == Qt::WaitCursor, QFileInfo::exists("SGF")});
        }
        // Returns false so the label still paints itself; the witness only looks.
        return false;
    }

private:
    QWidget& label_;
};

}  // namespace

// Qt Test runs each private slot as a test, with init before it and cleanup after it. A slot with
// a _data partner runs once for each row that partner adds.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // An optional, so that every test row gets a session made anew in init and destroyed in
    // cleanup.
    std::optional<WindowTestSession> session_;

    // Makes the main window as the program does, over the records already in the folder.
    bool openWindow()
    {
        // Sets the program's global Form1, so that code reading that global reaches this window.
        Form1 = &session_->application().createForm<TForm1>();
        Form1->show();
        // False when the window is not exposed within Qt's default wait, which fails the caller's
        // QVERIFY.
        return QTest::qWaitForWindowExposed(&qtWidget(*Form1));
    }

    // Writes a sample record under each name, relative to the working folder. These are the
    // records that expectedOutput is later compared against.
    static void writeRecords(const QStringList& names)
    {
        for (const QString& name : names) {
            writeFile(name.toStdString(), sampleRecord(name.toStdString(), "White of " + name.toStdString()));
        }
    }

private slots:
    // The application reads failures as the program's does.
    void init() { session_.emplace(shownMessageOf); }

    void cleanup()
    {
        // Drops the session made in init, so the next row starts with a new one.
        session_.reset();
        // The platform's own palette again, for the next row.
        QApplication::setPalette(QPalette());
    }

    void startUpShowsTheCountAndEnablesTheButton_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("no input") << QStringList{} << "UGF Count = 0" << false;
        // Only names ending in .ugf count, so .txt, .sgf and .ugf.bak are all passed over.
        QTest::newRow("only other files") << QStringList{"notes.txt", "game.sgf", "game.ugf.bak"} << "UGF Count = 0" << false;
        QTest::newRow("one record") << QStringList{"game.ugf"} << "UGF Count = 1" << true;
        // The extension matches in any letter case. notes.txt still does not count, which leaves
        // 3.
        QTest::newRow("three records, any letter case")
            << QStringList{"a.ugf", "B.UGF", "c.Ugf", "notes.txt"} << "UGF Count = 3" << true;
    }

    void startUpShowsTheCountAndEnablesTheButton()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        writeRecords(files);

        // The records are written before the window opens, because the window counts the records
        // already in the folder.
        QVERIFY(openWindow());

        const Look look = lookOf(*Form1);
        QCOMPARE(QString::fromUtf8(look.label), label);
        // The Qt label must show the same text that the form's caption holds.
        QCOMPARE(qtWidget(*Form1->Label1).text(), label);
        QCOMPARE(look.button, QByteArray("UGF ==> SGF"));
        QCOMPARE(look.buttonEnabled, enabled);
        QVERIFY(!look.hourGlass);
        // Both the override cursor and the program's own screen cursor must be at rest.
        QCOMPARE(Form1->application().screen().cursor(), crDefault);
        // Start-up alone makes no output folder.
        QVERIFY(!QFileInfo::exists("SGF"));
    }

    void greyedButtonDoesNothing()
    {
        writeFile("notes.txt", "no record here");
        QVERIFY(openWindow());
        QVERIFY(!Form1->Button1->enabled());
        QVERIFY(!qtWidget(*Form1->Button1).isEnabled());
        // The disabled caption must not be drawn in plain black, so the greyed state shows.
        QVERIFY(qtWidget(*Form1->Button1).palette().color(QPalette::Disabled, QPalette::ButtonText) != QColor(Qt::black));

        click(*Form1->Button1);
        // Gives any reaction to the click time to run before the checks.
        QTest::qWait(50);

        QCOMPARE(utf8(Form1->Label1->caption()), QByteArray("UGF Count = 0"));
        QCOMPARE(utf8(Form1->Button1->caption()), QByteArray("UGF ==> SGF"));
        QCOMPARE(Form1->application().screen().cursor(), crDefault);
        QVERIFY(!QFileInfo::exists("SGF"));
        // A greyed button neither converts nor closes the window.
        QVERIFY(Form1->visible());
    }

    void clickConvertsEveryRecordAndOffersToQuit()
    {
        const QStringList records{"first.ugf", "second.ugf", "THIRD.UGF"};
        writeRecords(records);
        QVERIFY(openWindow());

        // The checks right after the click show that click returns only once the whole batch has
        // run.
        click(*Form1->Button1);

        const Look look = lookOf(*Form1);
        QCOMPARE(look.label, QByteArray("UGF ==> SGF OK"));
        QCOMPARE(look.button, QByteArray("bye - bye"));
        QVERIFY(look.buttonEnabled);
        QVERIFY(!look.hourGlass);
        QCOMPARE(Form1->application().screen().cursor(), crDefault);
        QVERIFY(Form1->visible());
        // Each output keeps its record's base name in the same letter case and takes a lowercase
        // .sgf. For example, THIRD.UGF gives THIRD.sgf.
        const QStringList outputs{"SGF/first.sgf", "SGF/second.sgf", "SGF/THIRD.sgf"};
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QByteArray output = utf8(readFile(outputs[i].toStdString()));
            // A frame check comes first and names the file on failure. The exact comparison
            // follows.
            QVERIFY2(output.startsWith("(;GM[1]FF[1]SZ[19]\r\n") && output.endsWith(")"), qPrintable(outputs[i]));
            QCOMPARE(output, expectedOutput(records[i].toStdString()));
        }
        // Exactly three files, so nothing else is written into SGF.
        QCOMPARE(QDir("SGF").entryList(QDir::Files).size(), 3);
    }

    void busyStateIsPaintedBeforeTheFirstRecordIsLoaded()
    {
        writeRecords({"a.ugf", "b.ugf"});
        QVERIFY(openWindow());
        // Lets the opened window finish its first paints before the witness starts, so the witness
        // sees the paints of the click.
        QTest::qWait(20);
        PaintWitness witness(qtWidget(*Form1->Label1));

        click(*Form1->Button1);

        // Everything painted while the click ran was painted before the batch made its folder,
        // which it does before it loads the first record.
        QVERIFY(!witness.paints.empty());
        for (const PaintWitness::Paint& paint : witness.paints) {
            QCOMPARE(paint.text, QStringLiteral("Wait a moment..."));
            QVERIFY(paint.hourGlass);
            QVERIFY(!paint.outputFolderExists);
            // Each busy paint had a label already wide enough for "Wait a moment...", so no part
            // of the text was cut off.
            QVERIFY(paint.width >= qtWidget(*Form1->Label1).fontMetrics().horizontalAdvance(paint.text));
        }
        // By the time click returned, the batch had made this output.
        QVERIFY(QFileInfo::exists("SGF/a.sgf"));
        // The finished texts are painted only once events are handled again.
        QTRY_VERIFY(!witness.paints.empty() && witness.paints.back().text == "UGF ==> SGF OK");
    }

    // The working folder holds one record; "dropped" two, "empty" none, "other" one; "a" and "b"
    // one each. A drop is taken as the command line takes its paths.
    void droppedPathsOpenTheWindowAsTheCommandLineDoes_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<bool>("convertFirst");
        QTest::addColumn<QString>("label");  // after the drop
        QTest::addColumn<QString>("box");    // empty: none; {folder}: the working folder
        // The names are relative to the working folder.
        QTest::addColumn<QStringList>("outputs");  // of a click after the drop; empty: the button is greyed

        // The records of a dropped folder are converted into an SGF folder inside it. The working
        // folder's w.ugf is left unconverted.
        QTest::newRow("a folder") << QStringList{"dropped"} << false << "UGF Count = 2" << ""
                                  << QStringList{"dropped/SGF/d0.sgf", "dropped/SGF/d1.sgf"};
        // After a finished batch has turned the button to "bye - bye", a good drop turns it back
        // to converting.
        QTest::newRow("a folder, once the window converted") << QStringList{"dropped"} << true << "UGF Count = 2" << ""
                                                             << QStringList{"dropped/SGF/d0.sgf", "dropped/SGF/d1.sgf"};
        // An empty folder gives a count of 0 and a greyed button, so no click follows.
        QTest::newRow("an empty folder") << QStringList{"empty"} << false << "UGF Count = 0" << "" << QStringList{};
        // Records from different folders may be dropped together. Each output goes into an SGF
        // folder beside its own record.
        QTest::newRow("records of two folders") << QStringList{"a/x.ugf", "b/y.UGF"} << false << "UGF Count = 2" << ""
                                                << QStringList{"a/SGF/x.sgf", "b/SGF/y.sgf"};
        // A refused drop keeps the window's table as it was. The count stays at the working
        // folder's one record, and a click converts w.ugf.
        QTest::newRow("two folders: refused") << QStringList{"dropped", "other"} << false << "UGF Count = 1"
            << "a folder is given alone, without other folders or records: {folder}/dropped" << QStringList{"SGF/w.sgf"};
        // A single path that is neither a record nor a folder is refused in the same way, with a
        // box naming it.
        QTest::newRow("a file that is not a record: refused") << QStringList{"notes.txt"} << false << "UGF Count = 1"
            << "not a folder: {folder}/notes.txt" << QStringList{"SGF/w.sgf"};
    }

    void droppedPathsOpenTheWindowAsTheCommandLineDoes()
    {
        QFETCH(QStringList, dropped);
        QFETCH(bool, convertFirst);
        QFETCH(QString, label);
        QFETCH(QString, box);
        QFETCH(QStringList, outputs);
        // The box names absolute paths, so {folder} takes the working folder's path, which is
        // known only while the test runs.
        box.replace("{folder}", QDir::currentPath());
        for (const QString folder : {"dropped", "empty", "other", "a", "b"}) {
            QVERIFY(QDir().mkpath(folder));
        }
        writeRecords({"w.ugf", "dropped/d0.ugf", "dropped/d1.ugf", "other/o.ugf", "a/x.ugf", "b/y.UGF"});
        writeFile("notes.txt", "no record");
        QVERIFY(openWindow());
        if (convertFirst) {
            click(*Form1->Button1);
            QCOMPARE(lookOf(*Form1).button, QByteArray("bye - bye"));
            // The first run's outputs are removed, so only the click after the drop can make
            // SGF/w.sgf.
            QVERIFY(QDir("SGF").removeRecursively());
        }
        // Made after the optional first click and just before the drop, so the box it sees belongs
        // to the drop.
        const ErrorBoxWatch watch;

        QVERIFY(dragAndDrop(qtWidget(*Form1), dropped));

        QCOMPARE(QString::fromUtf8(lookOf(*Form1).label), label);
        // A refused drop changes nothing, so a window that had converted still offers to quit. Any
        // accepted drop resets the button to converting.
        QCOMPARE(lookOf(*Form1).button, convertFirst && !box.isEmpty() ? QByteArray("bye - bye") : QByteArray("UGF ==> SGF"));
        QCOMPARE(watch.sight().timesShown, box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(watch.sight().text, box);
            QCOMPARE(watch.sight().icon, static_cast<int>(QMessageBox::Information));
        }
        // The button is enabled exactly when the row expects outputs from a click.
        QCOMPARE(lookOf(*Form1).buttonEnabled, !outputs.isEmpty());
        if (outputs.isEmpty()) {
            return;
        }
        click(*Form1->Button1);
        QCOMPARE(lookOf(*Form1).label, QByteArray("UGF ==> SGF OK"));
        for (const QString& output : outputs) {
            QVERIFY2(QFileInfo::exists(output), qPrintable(output));
        }
        // SGF appears in the working folder only when the window kept its own table, that is, when
        // the drop was refused.
        QCOMPARE(QFileInfo::exists("SGF"), outputs.contains("SGF/w.sgf"));
    }

    // What a file manager drags of the web is not taken; a drop while the window is busy is
    // refused, and one after it taken.
    void dropOfTheWebOrWhileBusyIsRefused()
    {
        QVERIFY(QDir().mkpath("dropped"));
        writeRecords({"w.ugf", "dropped/d0.ugf", "dropped/d1.ugf"});
        QVERIFY(openWindow());

        // A URL of the web is refused at the enter event, so dragAndDrop gives false.
        QVERIFY(!dragAndDrop(qtWidget(*Form1), {"https://example.org/game.ugf"}));
        {
            // While the BusySpan lives, the window takes the drag but does not act on it, so the
            // count stays at the working folder's 1.
            const TForm::BusySpan busy(*Form1);
            QVERIFY(dragAndDrop(qtWidget(*Form1), {"dropped"}));
            QCOMPARE(lookOf(*Form1).label, QByteArray("UGF Count = 1"));
        }
        // Once the span has ended, the same drop is acted on and the count becomes the folder's 2.
        QVERIFY(dragAndDrop(qtWidget(*Form1), {"dropped"}));
        QCOMPARE(lookOf(*Form1).label, QByteArray("UGF Count = 2"));
    }

    void recordsBeyondTheTableAreToldOfOnceTheBatchIsDone_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<bool>("given");  // the records given, as a file manager gives them
        QTest::addColumn<QString>("text");  // empty: no box

        // {folder}: the test's working folder, which is made after the rows.
        const QString folder = "{folder}";
        // 500 records fill the table exactly, so there is nothing left to tell of.
        QTest::newRow("500: nothing left") << 500 << false << "";
        // One record over the limit. The count still reads 500, and the box names the folder
        // together with a command for the rest.
        QTest::newRow("501 in the folder") << 501 << false
            << "1 more UGF record in " + folder + " was not converted: the window takes 500 records at a time.\n\n"
               "To convert every record of the folder, and those of the folders below it, run:\n"
               "ugf2sgf-cli -r " + folder;
        // Given records beyond the table are named. r500 and r501 are the 501st and 502nd records
        // given.
        QTest::newRow("502 given") << 502 << true
            << "2 more of the records given were not converted: the window takes 500 records at a time.\n\n"
               "r500.ugf\nr501.ugf\n\n"
               "Open them in a second window.";
        // Only the first five left over are named, and the rest are counted. 508 - 500 = 8, so
        // five are named and "and 3 more" covers the rest.
        QTest::newRow("508 given: the first five named") << 508 << true
            << "8 more of the records given were not converted: the window takes 500 records at a time.\n\n"
               "r500.ugf\nr501.ugf\nr502.ugf\nr503.ugf\nr504.ugf\nand 3 more\n\n"
               "Open them in a second window.";
    }

    void recordsBeyondTheTableAreToldOfOnceTheBatchIsDone()
    {
        QFETCH(int, records);
        QFETCH(bool, given);
        QFETCH(QString, text);
        // The expected text holds absolute paths, filled in from the working folder.
        text.replace("{folder}", QDir::currentPath());
        std::vector<BatchRecord> givenRecords;
        for (int n = 0; n < records; ++n) {
            const std::string name = "r" + std::to_string(n) + ".ugf";
            // The records are empty files. The test checks only the count of outputs and what the
            // box says.
            writeFile(name, "");
            // Each given record is a folder and a name, here all in the working folder.
            givenRecords.push_back({".", name});
        }
        // Given records go to the form's constructor. Without them, the form reads the working
        // folder.
        Form1 = given ? &session_->application().createForm<TForm1>(givenRecords) : &session_->application().createForm<TForm1>();
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(&qtWidget(*Form1)));
        QCOMPARE(lookOf(*Form1).label, QByteArray("UGF Count = 500"));
        Look lookWithBoxOpen{};
        // The callback runs while the box is shown and captures how the window looks behind it.
        const ErrorBoxWatch watch([&] { lookWithBoxOpen = lookOf(*Form1); });

        click(*Form1->Button1);

        QCOMPARE(lookOf(*Form1).label, QByteArray("UGF ==> SGF OK"));
        QCOMPARE(lookOf(*Form1).button, QByteArray("bye - bye"));
        // Exactly 500 outputs: one batch stops at the size of the table.
        QCOMPARE(QDir("SGF").entryList(QDir::Files).size(), 500);
        if (text.isEmpty()) {
            QCOMPARE(watch.sight().timesShown, 0);
            return;
        }
        QCOMPARE(watch.sight().timesShown, 1);
        QCOMPARE(watch.sight().text, text);
        QCOMPARE(watch.sight().caption.toUtf8(), utf8(title));
        QCOMPARE(watch.sight().icon, static_cast<int>(QMessageBox::Information));
        QCOMPARE(watch.sight().buttonCount, 1);
        QVERIFY(watch.sight().plainText);
        // The box comes once the batch is done: the window shows its finished state behind it.
        QCOMPARE(lookWithBoxOpen.label, QByteArray("UGF ==> SGF OK"));
        QCOMPARE(lookWithBoxOpen.hourGlass, false);
    }

    void recordGoneAfterStartUpShowsTheErrorBox_data()
    {
        QTest::addColumn<int>("goneSlot");
        // The table is taken from its last slot down. Removing slot 2 fails at once with nothing
        // converted; removing slot 0 fails last, after two.
        QTest::newRow("the last slot, taken first") << 2;
        QTest::newRow("the middle slot") << 1;
        QTest::newRow("slot 0, taken last") << 0;
    }

    void recordGoneAfterStartUpShowsTheErrorBox()
    {
        QFETCH(int, goneSlot);
        writeRecords({"a.ugf", "b.ugf", "c.ugf"});
        QVERIFY(openWindow());
        QCOMPARE(Form1->FileCount, 3);
        std::vector<std::string> names;
        for (int slot = 0; slot < 3; ++slot) {
            // The names are read from the form's table, so each row removes the record in its
            // chosen slot, whatever order the table holds.
            names.emplace_back(nameInSlot(Form1->FileTable[static_cast<std::size_t>(slot)]));
        }
        const std::string gone = names[static_cast<std::size_t>(goneSlot)];
        // The file is removed after start-up, so the table still lists it and the batch finds it
        // missing.
        QVERIFY(QFile::remove(QString::fromStdString(gone)));
        Look lookWithBoxOpen{};
        const ErrorBoxWatch watch([&] { lookWithBoxOpen = lookOf(*Form1); });
        const ErrorBoxSight& sight = watch.sight();

        click(*Form1->Button1);

        QCOMPARE(sight.timesShown, 1);
        // The fixed message as the first line, byte for byte; below it the system's reason and the
        // records converted before it (the table is taken from its last slot down).
        const int converted = 2 - goneSlot;
        QCOMPARE(sight.text.toUtf8(),
                 utf8("ﾌｧｲﾙ " + gone + " は開けません.\nNo such file or directory\n" + std::to_string(converted)
                      + (converted == 1 ? " record was" : " records were") + " converted before it."));
        QCOMPARE(sight.caption.toUtf8(), utf8(title));
        QCOMPARE(sight.icon, static_cast<int>(QMessageBox::Critical));
        QCOMPARE(sight.standardButtons, static_cast<int>(QMessageBox::Ok));
        QCOMPARE(sight.buttonCount, 1);
        // The box blocks the whole application, not only this window.
        QVERIFY(sight.applicationModal);
        // Nothing runs once the batch has stopped: from the box on, the window looks as before the
        // click and takes input again.
        const Look beforeTheClick{"UGF Count = 3", "UGF ==> SGF", true, false};
        // Both the look captured with the box open and the look after it closed must match the
        // state before the click.
        for (const Look& look : {lookWithBoxOpen, lookOf(*Form1)}) {
            QCOMPARE(look.label, beforeTheClick.label);
            QCOMPARE(look.button, beforeTheClick.button);
            QCOMPARE(look.buttonEnabled, beforeTheClick.buttonEnabled);
            QCOMPARE(look.hourGlass, beforeTheClick.hourGlass);
        }
        QCOMPARE(Form1->application().screen().cursor(), crDefault);
        // No override cursor is left on Qt's stack, and no modal widget stays open.
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        for (int slot = 0; slot < 3; ++slot) {
            const QString output = QString::fromStdString(outputNameFor(names[static_cast<std::size_t>(slot)]));
            // An output exists only for the slots above the gone one, which were converted before
            // the failure.
            QVERIFY2(QFileInfo::exists(output) == (slot > goneSlot), qPrintable(output));
        }

        // With the record back, the next click runs the whole table again, from its last slot.
        writeFile(gone, sampleRecord("back", "again"));
        // The earlier outputs are removed, so the second run must make all three anew.
        for (const QString& output : QDir("SGF").entryList(QDir::Files)) {
            QVERIFY(QFile::remove("SGF/" + output));
        }
        click(*Form1->Button1);

        // Still 1, so the second run showed no box.
        QCOMPARE(sight.timesShown, 1);
        QCOMPARE(lookOf(*Form1).label, QByteArray("UGF ==> SGF OK"));
        QCOMPARE(lookOf(*Form1).button, QByteArray("bye - bye"));
        QCOMPARE(Form1->application().screen().cursor(), crDefault);
        for (const std::string& name : names) {
            // After the full run, every record's output matches what its record gives.
            QCOMPARE(utf8(readFile(outputNameFor(name))), expectedOutput(name));
        }
    }

    void failureOfRecordsFromSeveralFoldersNamesTheFolderAndWhatStandsInTheWay()
    {
        QVERIFY(QDir().mkdir("one") && QDir().mkdir("two"));
        writeFile("one/a.ugf", sampleRecord("a", "b"));
        writeFile("two/b.ugf", sampleRecord("c", "d"));
        // A file named SGF stands where two/b.ugf's output folder should go, so that record fails.
        writeFile("two/SGF", "a file, not a folder");
        // The table is taken from its last slot down: one/a.ugf is converted, then two/b.ugf fails.
        const std::vector<BatchRecord> given{{"two", "b.ugf"}, {"one", "a.ugf"}};
        Form1 = &session_->application().createForm<TForm1>(given);
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(&qtWidget(*Form1)));
        const ErrorBoxWatch watch([] {});

        click(*Form1->Button1);

        // The message names the folders by absolute path, built here from the working folder.
        const std::string two = QDir::current().absoluteFilePath("two").toStdString();
        QCOMPARE(watch.sight().timesShown, 1);
        QCOMPARE(watch.sight().text.toUtf8(), utf8("ﾌｧｲﾙ ./SGF/b.sgf を作成できません.\n" + two + "/SGF is not a folder\nin the folder "
                                                   + two + "\n1 record was converted before it."));
        // The record converted before the failure keeps its output.
        QVERIFY(QFileInfo::exists("one/SGF/a.sgf"));
    }

    void failureInTheWindowIsShownAsTheProgramReadsIt_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");

        // The shown text is the failure's message with a full stop added, so "Plain failure"
        // becomes "Plain failure.".
        QTest::newRow("Exception") << "Exception" << true << "Plain failure.";
        QTest::newRow("EFOpenError") << "EFOpenError" << true << "ﾌｧｲﾙ game.ugf は開けません.";
        // EAbort shows no box at all.
        QTest::newRow("EAbort is silent") << "EAbort" << false << "";
        QTest::newRow("out of memory") << "out of memory" << true << "ﾒﾓﾘが不足しています.";
        // The kind names no case of failAs, so failAs throws std::runtime_error.
        QTest::newRow("other standard failure") << "std::runtime_error" << true << "Standard library failure.";
    }

    void failureInTheWindowIsShownAsTheProgramReadsIt()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        writeRecords({"a.ugf"});
        QVERIFY(openWindow());

        // failAs throws the row's kind from within a click on the button.
        const FailedClick failed = clickFailing(*Form1->Button1, [&kind] { failAs(kind); });

        // A silent row expects no text at all.
        compareFailedClick(failed, QString::fromUtf8(utf8(title)), shown ? std::optional<QString>(text) : std::nullopt);
    }

    void captionAndTitleAreExact()
    {
        writeRecords({"a.ugf"});
        QVERIFY(openWindow());

        QCOMPARE(utf8(Form1->caption()), utf8(caption));
        QCOMPARE(qtWidget(*Form1).windowHandle()->title().toUtf8(), utf8(caption));
        QCOMPARE(utf8(Form1->application().title()), utf8(title));
        // The icon text takes the application's title, not the window's caption.
        QCOMPARE(qtWidget(*Form1).windowIconText().toUtf8(), utf8(title));
    }

    void layoutFollowsTheFormDescription()
    {
        writeRecords({"a.ugf"});
        QVERIFY(openWindow());

        const QWidget& window = qtWidget(*Form1);
        const QLabel& label = qtWidget(*Form1->Label1);
        const QRect screen = window.screen()->availableGeometry();
        // The frame is centred on the screen's free area to within one pixel.
        QVERIFY(std::abs(window.frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(std::abs(window.frameGeometry().center().y() - screen.center().y()) <= 1);
        // The window keeps its designed size of 335 x 226.
        QCOMPARE(window.size(), QSize(335, 226));
        QCOMPARE(qtWidget(*Form1->Button1).geometry(), QRect(50, 140, 227, 44));
        QCOMPARE(window.focusWidget(), &qtWidget(*Form1->Button1));
        // The hidden memo's place, 20,20 and 15 x 15, is bare window face.
        const QImage memoPlace = qtWidget(*Form1).grab(QRect(20, 20, 15, 15)).toImage();
        // All 15 x 15 = 225 pixels must be near the window colour, so nothing is drawn there.
        QCOMPARE(pixelsNear(memoPlace, window.palette().color(QPalette::Window)), 15 * 15);

        // At the designed size for the designed text: the font stands in for Times New Roman
        // with the same metrics.
        Form1->Label1->setCaption("UGF Count = 499");
        QCOMPARE(label.pos(), QPoint(50, 52));
        // The label's size may differ by a few pixels from the design, 243 x 36, because the
        // font's drawing varies.
        QVERIFY(std::abs(label.width() - 243) <= 3);
        QVERIFY(std::abs(label.height() - 36) <= 2);
    }

    void fontsAreFoundByTheirDescribedNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");

        // The row name gives the font the form describes, and family gives the family the system
        // must resolve it to.
        QTest::newRow("window: MS P Gothic") << "Form1" << "IPAPGothic" << 12 << false;
        QTest::newRow("status line: Times New Roman") << "Label1" << "Liberation Serif" << 32 << true;
        QTest::newRow("button: Times New Roman") << "Button1" << "Liberation Serif" << 32 << true;
    }

    void fontsAreFoundByTheirDescribedNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        writeRecords({"a.ugf"});
        QVERIFY(openWindow());
        QWidget* widget = control == "Form1"    ? &qtWidget(*Form1)
                          : control == "Label1" ? static_cast<QWidget*>(&qtWidget(*Form1->Label1))
                                                : static_cast<QWidget*>(&qtWidget(*Form1->Button1));

        // QFontInfo reports the font actually matched, not the one asked for, so a missing family
        // shows here.
        const QFontInfo font(widget->font());
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
    }

    void countIsDrawnInGreenAndTheButtonInBlack()
    {
        writeRecords({"a.ugf"});
        QVERIFY(openWindow());

        const QImage label = qtWidget(*Form1->Label1).grab().toImage();
        const QImage button = qtWidget(*Form1->Button1).grab().toImage();

        // More than 50 green pixels mean the count is drawn in green. The button must have none,
        // so its text is not green.
        QVERIFY(pixelsNear(label, QColor(0, 128, 0)) > 50);
        QVERIFY(pixelsNear(button, QColor(0, 0, 0)) > 50);
        QCOMPARE(pixelsNear(button, QColor(0, 128, 0)), 0);
    }

    void describedColoursKeepTheirContrastUnderAnyPalette_data()
    {
        QTest::addColumn<QColor>("desktopFace");
        QTest::addColumn<QColor>("faceWhileShown");  // invalid: the palette stays
        QTest::addColumn<QColor>("expectedFace");

        // The face that the form describes, expected wherever the desktop's face does not stay.
        const QColor design = qtColour(designFace);
        const QColor dark(0x35, 0x35, 0x35);
        const QColor white(Qt::white);
        // Dark, black and a dim light grey desktop face all give way to the designed face.
        QTest::newRow("dark") << dark << QColor() << design;
        QTest::newRow("black") << QColor(Qt::black) << QColor() << design;
        QTest::newRow("a dim light grey") << QColor(0xC8, 0xC8, 0xC8) << QColor() << design;
        // On a white desktop face, the desktop's faces stay.
        QTest::newRow("white: the desktop's faces stay") << white << QColor() << white;
        // A palette change while the window is shown is followed, so the window ends on the face
        // fitting the last palette.
        QTest::newRow("white, then dark while shown") << white << dark << design;
        // Dark and then white ends on white, the desktop's face.
        QTest::newRow("dark, then white while shown") << dark << white << white;
    }

    // The label's green and the button's black, measured in the pixels drawn, against the pixels
    // around them.
    void describedColoursKeepTheirContrastUnderAnyPalette()
    {
        QFETCH(QColor, desktopFace);
        QFETCH(QColor, faceWhileShown);
        QFETCH(QColor, expectedFace);
        writeRecords({"a.ugf"});
        // The desktop palette is set before the window is made.
        QApplication::setPalette(paletteOnFace(desktopFace));
        QVERIFY(openWindow());
        if (faceWhileShown.isValid()) {
            QApplication::setPalette(paletteOnFace(faceWhileShown));
            // The window hears of the new palette from the event loop, as from a desktop's.
            QCoreApplication::processEvents();
        }

        // The label is grabbed through the window, so the face behind it is the window's. The
        // button is grabbed on its own, with inset 5 skipping its frame and focus mark.
        const TextOnFace label =
            textOnFace(qtWidget(*Form1).grab(qtWidget(*Form1->Label1).geometry()).toImage(), QColor(0, 128, 0), 0);
        const TextOnFace button = textOnFace(qtWidget(*Form1->Button1).grab().toImage(), QColor(0, 0, 0), 5);

        QVERIFY2(label.textPixels > 50, "the count is drawn in green");
        QVERIFY2(button.textPixels > 50, "the button's caption is drawn in black");
        // More than a quarter of the measured area lies behind the text, so a face really was
        // measured.
        QVERIFY2(label.shareBehind > 0.25, "the count stands on a face of another colour");
        QVERIFY2(button.shareBehind > 0.25, "the caption stands on a face of another colour");
        // Every pixel behind the text must reach leastTextContrast against the text's colour.
        QVERIFY2(label.leastContrast >= leastTextContrast, qPrintable(QString::number(label.leastContrast)));
        QVERIFY2(button.leastContrast >= leastTextContrast, qPrintable(QString::number(button.leastContrast)));
        // Only the label's face is compared with the expected face.
        QCOMPARE(label.face, expectedFace);
    }

    void statusLineSizesItselfFromItsLeftEdge_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a short count") << "UGF Count = 0";
        QTest::newRow("the largest count") << "UGF Count = 500";
        QTest::newRow("busy") << "Wait a moment...";
        QTest::newRow("finished") << "UGF ==> SGF OK";
    }

    void statusLineSizesItselfFromItsLeftEdge()
    {
        QFETCH(QString, text);
        writeRecords({"a.ugf"});
        QVERIFY(openWindow());

        Form1->Label1->setCaption(text.toStdString());

        const QLabel& label = qtWidget(*Form1->Label1);
        // The width the font gives the text, which the label's width is held against.
        const int advance = label.fontMetrics().horizontalAdvance(text);
        QCOMPARE(label.pos(), QPoint(50, 52));
        QVERIFY2(label.width() >= advance, "the text is shown whole");
        // Together with the check above, the label is at least as wide as its text and at most 4
        // pixels wider.
        QVERIFY2(label.width() <= advance + 4, "the label is no wider than its text");
        // The label's right edge stays inside the window.
        QVERIFY(label.geometry().right() < qtWidget(*Form1).width());
    }

    void windowIconIsTheThemeIconsDrawing_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("16 x 16, a panel's") << 16;
        QTest::newRow("32 x 32, the title bar's and the task switcher's") << 32;
        QTest::newRow("48 x 48") << 48;
        QTest::newRow("64 x 64, the largest a window's icon is given at") << 64;
    }

    // The window's icon and the application's, at each size, are the theme icon's picture as
    // rendered for that size, pixel for pixel (compared premultiplied, as Qt draws icons).
    void windowIconIsTheThemeIconsDrawing()
    {
        QFETCH(int, size);
        writeRecords({"a.ugf"});
        QVERIFY(openWindow());
        // Loads the theme icon file for the row's size, for example ugf2sgf-16.png at 16, and
        // converts it to premultiplied ARGB.
        const QImage drawing = QImage(QStringLiteral(UGF2SGF_THEME_ICONS "/ugf2sgf-%1.png").arg(size))
                                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The file must be drawn at exactly the row's size, so no scaling enters the comparison.
        QCOMPARE(drawing.size(), QSize(size, size));

        const QImage ofWindow = qtWidget(*Form1).windowIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage ofApplication = QApplication::windowIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);

        // QImage equality compares format, size and every pixel.
        QCOMPARE(ofWindow, drawing);
        QCOMPARE(ofApplication, drawing);
    }
};

// Returns what runWindowTests gives, which becomes the process's exit status.
int main(int argc, char** argv)
{
    return runWindowTests<MainWindowTest>(argc, argv);
}

#include "main_window_test.moc"
