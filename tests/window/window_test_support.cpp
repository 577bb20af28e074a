/*
 * Helpers that the Qt window tests share: a session whose destructor resets the screen cursor,
 * sample UGF records and the SGF text expected from them, clicks stamped by a steady input clock,
 * and a watcher that reads and closes error boxes. ErrorBoxWatch polls on a QTimer, and timers
 * still fire inside a message box's own loop, so a click whose handler opens a box returns only
 * after the watch has read the box and closed it. clickFailing builds on both: it installs a
 * handler that takes the capture and throws, clicks under a watch, then clicks again with a
 * harmless handler. compareFailedClick turns that result into test checks.
 */
#include "window_test_support.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QWidget>

#include "batch/line_breaks.h"
#include "batch/record_conversion.h"
#include "conversion/literal_conversion.h"

namespace ugf2sgf::testing {
namespace {

constexpr int watchInterval = 10;  // milliseconds

}  // namespace

WindowTestSession::~WindowTestSession()
{
    // Runs in the destructor body, before any member is destroyed, so the application is still
    // alive when its screen's cursor is reset.
    application_.screen().setCursor(toolkit::crDefault);
}

std::string sampleRecord(std::string_view black, std::string_view white)
{
    std::string record = "[Header]\nLang=JP\nPlayerB=";
    // Only the player names vary: sampleRecord("A", "B") yields the lines PlayerB=A,2k,0, and
    // PlayerW=B,1d,0,.
    record.append(black).append(",2k,0,\nPlayerW=").append(white).append(",1d,0,\n");
    record += "Size=19\nHdcp=0,6.50\nWinner=W,R\n[Data]\nPD,B1,10\nDP,W2,12\nPP,B3,5\n";
    return record;
}

QByteArray expectedOutput(const std::string& recordName)
{
    const std::string fileBytes = readFile(recordName);
    std::string normalised;
    // The result of recordTextOf is dereferenced without a check, so the named file must be one it
    // accepts; normalised is passed in as its working buffer.
    return utf8(testing::literalConversion(*recordTextOf(fileBytes, normalised, recordTextCapacity)));
}

QByteArray utf8(std::string_view text)
{
    // Copies the bytes as they are, with no re-encoding; the explicit size keeps any zero bytes
    // and needs no terminator.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

ErrorBoxWatch::ErrorBoxWatch(std::function<void()> whileOpen) : whileOpen_(std::move(whileOpen))
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start(watchInterval);
}

void ErrorBoxWatch::look()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Most ticks find no box and return here; each sighting overwrites the earlier fields, so
    // sight() holds the last box seen.
    if (box == nullptr || !box->isVisible()) {
        return;
    }
    ++sight_.timesShown;
    sight_.text = box->text();
    sight_.plainText = box->textFormat() == Qt::PlainText;
    sight_.caption = box->windowTitle();
    sight_.icon = box->icon();
    sight_.standardButtons = static_cast<int>(box->standardButtons());
    sight_.buttonCount = static_cast<int>(box->buttons().size());
    sight_.applicationModal = box->windowModality() == Qt::ApplicationModal;
    // Read before whileOpen runs and before the box closes, so it tells whether a capture was held
    // while the box was open.
    sight_.mouseCaptured = QWidget::mouseGrabber() != nullptr;
    if (whileOpen_) {
        whileOpen_();
    }
    // Closing through click stamps the close like other test input; a box without OK is rejected
    // instead, so a later tick does not count it again.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok); ok != nullptr) {
        click(*ok);
    } else {
        box->reject();
    }
}

std::uint32_t inputStamp()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    // The 1000 offset keeps every stamp above 0: the first call returns 1000, and a call 250 ms
    // later returns 1250.
    return static_cast<std::uint32_t>(1000 + started.elapsed());
}

void click(QWidget& widget)
{
    // QTest adds a millisecond before the click and before each of its two events: the press is
    // stamped a millisecond ago, the release now.
    QTest::lastMouseTimestamp = static_cast<int>(inputStamp()) - 3;
    // For a stamp of 1500, lastMouseTimestamp becomes 1497, so the press is stamped 1499 and the
    // release 1500.
    QTest::mouseClick(&widget, Qt::LeftButton);
}

void click(const toolkit::TButton& button)
{
    click(toolkit::qtWidget(button));
}

FailedClick clickFailing(toolkit::TButton& button, const std::function<void()>& fail)
{
    FailedClick failed;
    {
        // The watch lives only in this block, so its timer is gone before the capture check and
        // the second click.
        const ErrorBoxWatch watch;
        button.setOnClick([&](toolkit::TObject*) {
            toolkit::qtWidget(button).grabMouse();
            fail();
            failed.handlerResumed = true;
        });
        click(button);
        // Copied inside the block because the sight is destroyed along with the watch.
        failed.box = watch.sight();
    }
    failed.mouseCaptured = QWidget::mouseGrabber() != nullptr;
    // This handler only sets a flag, so the second click shows whether the button still takes
    // clicks after the failure.
    button.setOnClick([&failed](toolkit::TObject*) { failed.buttonWorksAgain = true; });
    click(button);
    return failed;
}

void compareFailedClick(const FailedClick& failed, const QString& caption, const std::optional<QString>& text)
{
    QVERIFY(!failed.handlerResumed);
    QVERIFY2(!failed.mouseCaptured, "mouse capture released");
    QVERIFY2(failed.buttonWorksAgain, "the loop goes on: the button still works");
    // QCOMPARE and QVERIFY return from this function on failure, so the first failed check ends it
    // and skips the rest.
    QCOMPARE(failed.box.timesShown, text ? 1 : 0);
    if (text) {
        QCOMPARE(failed.box.text, *text);
        QVERIFY(failed.box.plainText);
        QCOMPARE(failed.box.caption, caption);
        QCOMPARE(failed.box.icon, static_cast<int>(QMessageBox::Critical));
        QCOMPARE(failed.box.standardButtons, static_cast<int>(QMessageBox::Ok));
        QCOMPARE(failed.box.buttonCount, 1);
        QVERIFY(failed.box.applicationModal);
        QVERIFY(!failed.box.mouseCaptured);
    }
}

}  // namespace ugf2sgf::testing
