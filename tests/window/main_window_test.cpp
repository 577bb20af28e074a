#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPaintEvent>
#include <QScreen>
#include <QWindow>
#include <QtTest/QTest>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/unit1.h"
#include "batch/batch_run.h"
#include "batch/file_table.h"
#include "toolkit/application.h"
#include "toolkit/screen.h"
#include "window_test_support.h"

using namespace ugf2sgf;
using namespace ugf2sgf::testing;
using namespace ugf2sgf::toolkit;

namespace {

constexpr std::string_view caption = " UGF ==> SFG 大量一括変換 (ファイル数上限=499)";
constexpr std::string_view title = "UGF ==> SFG 大量一括変換";

// What the window shows: the status line, the button and the screen cursor.
struct Look {
    QByteArray label;
    QByteArray button;
    bool buttonEnabled;
    bool hourGlass;
};

Look lookOf(const TForm1& form)
{
    return {utf8(form.Label1->Caption()), utf8(form.Button1->Caption()), form.Button1->isEnabled(),
            QGuiApplication::overrideCursor() != nullptr && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor};
}

// Counts pixels close to a colour, so a test can tell that text was drawn in it.
int pixelsNear(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 24 && std::abs(pixel.green() - colour.green()) < 24 &&
                std::abs(pixel.blue() - colour.blue()) < 24) {
                ++count;
            }
        }
    }
    return count;
}

// Records what the status line showed each time it was painted.
class PaintWitness : public QObject {
public:
    struct Paint {
        QString text;
        int width;
        bool hourGlass;
        bool outputFolderExists;
    };

    explicit PaintWitness(QWidget& label) : label_(label) { label.installEventFilter(this); }

    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &label_ && event->type() == QEvent::Paint) {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            paints.push_back({static_cast<QLabel&>(label_).text(), label_.width(),
                              cursor != nullptr && cursor->shape() == Qt::WaitCursor, QFileInfo::exists("SGF")});
        }
        return false;
    }

private:
    QWidget& label_;
};

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::optional<WindowTestSession> session_;

    // Makes the main window as the program does, over the records already in the folder.
    bool openWindow()
    {
        session_->application().CreateForm(Form1);
        Form1->show();
        return QTest::qWaitForWindowExposed(Form1);
    }

    static void writeRecords(const QStringList& names)
    {
        for (const QString& name : names) {
            writeFile(name, sampleRecord(name.toStdString(), "White of " + name.toStdString()));
        }
    }

private slots:
    void init()
    {
        session_.emplace();
        QVERIFY(session_->isValid());
    }

    void cleanup() { session_.reset(); }

    void startUpShowsTheCountAndEnablesTheButton_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("enabled");

        QTest::newRow("no input") << QStringList{} << "UGF Count = 0" << false;
        QTest::newRow("only other files") << QStringList{"notes.txt", "game.sgf", "game.ugf.bak"} << "UGF Count = 0" << false;
        QTest::newRow("one record") << QStringList{"game.ugf"} << "UGF Count = 1" << true;
        QTest::newRow("three records, any letter case")
            << QStringList{"a.ugf", "B.UGF", "c.Ugf", "notes.txt"} << "UGF Count = 3" << true;
    }

    void startUpShowsTheCountAndEnablesTheButton()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, label);
        QFETCH(bool, enabled);
        writeRecords(files);

        QVERIFY(openWindow());

        const Look look = lookOf(*Form1);
        QCOMPARE(QString::fromUtf8(look.label), label);
        QCOMPARE(Form1->Label1->text(), label);
        QCOMPARE(look.button, QByteArray("UGF ==> SGF"));
        QCOMPARE(look.buttonEnabled, enabled);
        QVERIFY(!look.hourGlass);
        QCOMPARE(Screen->Cursor(), crDefault);
        QVERIFY(Form1->Memo1->Text().empty());
        QVERIFY(!QFileInfo::exists("SGF"));
    }

    void greyedButtonDoesNothing()
    {
        writeFile("notes.txt", "no record here");
        QVERIFY(openWindow());
        QVERIFY(!Form1->Button1->isEnabled());
        QVERIFY(Form1->Button1->palette().color(QPalette::Disabled, QPalette::ButtonText) != QColor(Qt::black));

        click(*Form1->Button1);
        QTest::qWait(50);

        QCOMPARE(utf8(Form1->Label1->Caption()), QByteArray("UGF Count = 0"));
        QCOMPARE(utf8(Form1->Button1->Caption()), QByteArray("UGF ==> SGF"));
        QCOMPARE(Screen->Cursor(), crDefault);
        QVERIFY(!QFileInfo::exists("SGF"));
        QVERIFY(Form1->isVisible());
    }

    void clickConvertsEveryRecordAndOffersToQuit()
    {
        const QStringList records{"first.ugf", "second.ugf", "THIRD.UGF"};
        writeRecords(records);
        QVERIFY(openWindow());

        click(*Form1->Button1);

        const Look look = lookOf(*Form1);
        QCOMPARE(look.label, QByteArray("UGF ==> SGF OK"));
        QCOMPARE(look.button, QByteArray("bye - bye"));
        QVERIFY(look.buttonEnabled);
        QVERIFY(!look.hourGlass);
        QCOMPARE(Screen->Cursor(), crDefault);
        QVERIFY(Form1->isVisible());
        const QStringList outputs{"SGF/first.sgf", "SGF/second.sgf", "SGF/THIRD.sgf"};
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QByteArray output = readFile(outputs[i]);
            QVERIFY2(output.startsWith("(;GM[1]FF[1]SZ[19]\r\n") && output.endsWith(")"), qPrintable(outputs[i]));
            QCOMPARE(output, expectedOutput(records[i].toStdString()));
        }
        QCOMPARE(QDir("SGF").entryList(QDir::Files).size(), 3);
        QVERIFY(Form1->Memo1->Text().empty());
    }

    void busyStateIsPaintedBeforeTheFirstRecordIsLoaded()
    {
        writeRecords({"a.ugf", "b.ugf"});
        QVERIFY(openWindow());
        QTest::qWait(20);
        PaintWitness witness(*Form1->Label1);

        click(*Form1->Button1);

        // Everything painted while the click ran was painted before the batch made its folder,
        // which it does before it loads the first record.
        QVERIFY(!witness.paints.empty());
        for (const PaintWitness::Paint& paint : witness.paints) {
            QCOMPARE(paint.text, QStringLiteral("Wait a moment..."));
            QVERIFY(paint.hourGlass);
            QVERIFY(!paint.outputFolderExists);
            QVERIFY(paint.width >= Form1->Label1->fontMetrics().horizontalAdvance(paint.text));
        }
        QVERIFY(QFileInfo::exists("SGF/a.sgf"));
        // The finished texts are painted only once events are handled again.
        QTRY_VERIFY(!witness.paints.empty() && witness.paints.back().text == "UGF ==> SGF OK");
    }

    void recordGoneAfterStartUpShowsTheErrorBox_data()
    {
        QTest::addColumn<int>("goneSlot");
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
            names.emplace_back(nameInSlot(Form1->FileTable[static_cast<std::size_t>(slot)]));
        }
        const std::string gone = names[static_cast<std::size_t>(goneSlot)];
        QVERIFY(QFile::remove(QString::fromStdString(gone)));
        ErrorBoxSight sight;
        Look lookWithBoxOpen{};
        session_->application().setExceptionBoxObserver([&](QMessageBox& box) {
            lookWithBoxOpen = lookOf(*Form1);
            seeAndClose(box, sight);
        });

        click(*Form1->Button1);

        QCOMPARE(sight.timesShown, 1);
        QCOMPARE(sight.text.toUtf8(), utf8("ﾌｧｲﾙ " + gone + " は開けません."));
        QCOMPARE(sight.caption.toUtf8(), utf8(title));
        QCOMPARE(sight.icon, static_cast<int>(QMessageBox::Critical));
        QCOMPARE(sight.standardButtons, static_cast<int>(QMessageBox::Ok));
        QCOMPARE(sight.buttonCount, 1);
        QVERIFY(sight.applicationModal);
        QCOMPARE(lookWithBoxOpen.label, QByteArray("Wait a moment..."));
        // Interrupted: the busy look stays, but the window takes input again.
        const Look look = lookOf(*Form1);
        QCOMPARE(look.label, QByteArray("Wait a moment..."));
        QCOMPARE(look.button, QByteArray("UGF ==> SGF"));
        QVERIFY(look.buttonEnabled);
        QVERIFY(look.hourGlass);
        QCOMPARE(Screen->Cursor(), crHourGlass);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        for (int slot = 0; slot < 3; ++slot) {
            const QString output = QString::fromStdString(outputNameFor(names[static_cast<std::size_t>(slot)]));
            QVERIFY2(QFileInfo::exists(output) == (slot > goneSlot), qPrintable(output));
        }

        // The next click runs the whole table again, from its last slot.
        writeFile(QString::fromStdString(gone), sampleRecord("back", "again"));
        for (const QString& output : QDir("SGF").entryList(QDir::Files)) {
            QVERIFY(QFile::remove("SGF/" + output));
        }
        click(*Form1->Button1);

        QCOMPARE(sight.timesShown, 1);
        QCOMPARE(lookOf(*Form1).label, QByteArray("UGF ==> SGF OK"));
        QCOMPARE(lookOf(*Form1).button, QByteArray("bye - bye"));
        QCOMPARE(Screen->Cursor(), crDefault);
        for (const std::string& name : names) {
            QCOMPARE(readFile(QString::fromStdString(outputNameFor(name))), expectedOutput(name));
        }
    }

    void captionAndTitleAreExact()
    {
        writeRecords({"a.ugf"});
        QVERIFY(openWindow());

        QCOMPARE(utf8(Form1->Caption()), utf8(caption));
        QCOMPARE(Form1->windowHandle()->title().toUtf8(), utf8(caption));
        QCOMPARE(utf8(Application->Title()), utf8(title));
        QCOMPARE(Form1->windowIconText().toUtf8(), utf8(title));
    }

    void layoutFollowsTheFormDescription()
    {
        writeRecords({"a.ugf"});
        QVERIFY(openWindow());

        const QRect screen = Form1->screen()->availableGeometry();
        QVERIFY(std::abs(Form1->frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(std::abs(Form1->frameGeometry().center().y() - screen.center().y()) <= 1);
        QCOMPARE(Form1->size(), QSize(335, 226));
        QCOMPARE(Form1->Button1->geometry(), QRect(50, 140, 227, 44));
        QCOMPARE(Form1->focusWidget(), Form1->Button1);
        QCOMPARE(Form1->Label1->Tag(), 50);
        QVERIFY(!Form1->Memo1->Visible());

        // At the designed size for the designed text: the font stands in for Times New Roman
        // with the same metrics.
        Form1->Label1->setCaption("UGF Count = 499");
        QCOMPARE(Form1->Label1->pos(), QPoint(50, 52));
        QVERIFY(std::abs(Form1->Label1->width() - 243) <= 3);
        QVERIFY(std::abs(Form1->Label1->height() - 36) <= 2);
    }

    void fontsAreFoundByTheirDescribedNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");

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
        QWidget* widget = control == "Form1"    ? static_cast<QWidget*>(Form1)
                          : control == "Label1" ? static_cast<QWidget*>(Form1->Label1)
                                                : static_cast<QWidget*>(Form1->Button1);

        const QFontInfo font(widget->font());
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
    }

    void countIsDrawnInGreenAndTheButtonInBlack()
    {
        writeRecords({"a.ugf"});
        QVERIFY(openWindow());

        const QImage label = Form1->Label1->grab().toImage();
        const QImage button = Form1->Button1->grab().toImage();

        QVERIFY(pixelsNear(label, QColor(0, 128, 0)) > 50);
        QVERIFY(pixelsNear(button, QColor(0, 0, 0)) > 50);
        QCOMPARE(pixelsNear(button, QColor(0, 128, 0)), 0);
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

        const int advance = Form1->Label1->fontMetrics().horizontalAdvance(text);
        QCOMPARE(Form1->Label1->pos(), QPoint(50, 52));
        QVERIFY2(Form1->Label1->width() >= advance, "the text is shown whole");
        QVERIFY2(Form1->Label1->width() <= advance + 4, "the label is no wider than its text");
        QVERIFY(Form1->Label1->geometry().right() < Form1->width());
    }

    void programIconIsTheApplicationsAndTheWindows()
    {
        writeRecords({"a.ugf"});
        QVERIFY(openWindow());

        const QIcon icon = QApplication::windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        QCOMPARE(Form1->windowIcon().pixmap(32, 32).toImage(), icon.pixmap(32, 32).toImage());
    }
};

int main(int argc, char** argv)
{
    return runWindowTests<MainWindowTest>(argc, argv);
}

#include "main_window_test.moc"
