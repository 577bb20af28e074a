#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "batch/failures.h"
#include "toolkit/application.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/memo.h"
#include "toolkit/object.h"
#include "toolkit/screen.h"
#include "window_test_support.h"

using namespace ugf2sgf;
using namespace ugf2sgf::testing;
using namespace ugf2sgf::toolkit;

namespace {

const FormProperties plainForm{
    .bounds = {.left = 10, .top = 10, .width = 300, .height = 200}, .caption = "Test", .font = {}, .position = poDesigned};
const ButtonProperties plainButton{
    .bounds = {.left = 10, .top = 10, .width = 120, .height = 30}, .caption = "Go", .font = {}, .parentFont = true};

class PlainForm : public TForm {
public:
    PlainForm() : TForm(plainForm) {}
};

// Throws what a row of the failure table names.
[[noreturn]] void fail(const QString& kind)
{
    if (kind == "Exception") {
        throw Exception("Plain failure");
    }
    if (kind == "message ending in a full stop") {
        throw Exception("Already ends.");
    }
    if (kind == "empty message") {
        throw Exception("");
    }
    if (kind == "message that looks like markup") {
        throw Exception("<b>bold</b> & co");
    }
    if (kind == "EFOpenError") {
        throw EFOpenError("game.ugf");
    }
    if (kind == "EAbort") {
        throw EAbort();
    }
    if (kind == "out of memory") {
        throw std::bad_alloc();
    }
    throw std::runtime_error("Standard library failure");
}

}  // namespace

class ToolkitTest : public QObject {
    Q_OBJECT

private:
    std::optional<WindowTestSession> session_;
    // Outlives the application, which resets it when it destroys the form.
    PlainForm* createdForm_ = nullptr;

private slots:
    void init()
    {
        session_.emplace();
        QVERIFY(session_->isValid());
    }

    void cleanup() { session_.reset(); }

    void failureInAClickHandlerIsShownByTheApplication_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");

        QTest::newRow("Exception") << "Exception" << true << "Plain failure.";
        QTest::newRow("a full stop is always added") << "message ending in a full stop" << true << "Already ends..";
        QTest::newRow("empty message") << "empty message" << true << ".";
        QTest::newRow("markup is shown as text") << "message that looks like markup" << true << "<b>bold</b> & co.";
        QTest::newRow("EFOpenError") << "EFOpenError" << true << "ﾌｧｲﾙ game.ugf は開けません.";
        QTest::newRow("EAbort is silent") << "EAbort" << false << "";
        QTest::newRow("out of memory") << "out of memory" << true << "ﾒﾓﾘが不足しています.";
        QTest::newRow("other standard failure") << "std::runtime_error" << true << "Standard library failure.";
    }

    void failureInAClickHandlerIsShownByTheApplication()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        session_->application().setTitle("Title of the application");
        TForm form(plainForm);
        TButton* button = makeOwned<TButton>(form, plainButton);
        QLabel capturing(&form);
        bool resumed = false;
        button->setOnClick([&](TObject*) {
            capturing.grabMouse();
            fail(kind);
            resumed = true;
        });
        ErrorBoxSight sight;
        session_->application().setExceptionBoxObserver([&](QMessageBox& box) { seeAndClose(box, sight); });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        click(*button);

        QVERIFY(!resumed);
        QVERIFY2(QWidget::mouseGrabber() == nullptr, "mouse capture released");
        QCOMPARE(sight.timesShown, shown ? 1 : 0);
        if (shown) {
            QCOMPARE(sight.text, text);
            QVERIFY(sight.plainText);
            QCOMPARE(sight.caption, QStringLiteral("Title of the application"));
            QCOMPARE(sight.icon, static_cast<int>(QMessageBox::Critical));
            QCOMPARE(sight.standardButtons, static_cast<int>(QMessageBox::Ok));
            QCOMPARE(sight.buttonCount, 1);
            QVERIFY(sight.applicationModal);
            QVERIFY(!sight.mouseCaptured);
        }
        // The loop goes on: the button still works.
        button->setOnClick([&](TObject*) { resumed = true; });
        click(*button);
        QVERIFY(resumed);
    }

    void errorBoxTakesTheTitleInForceAtTheTime()
    {
        ErrorBoxSight sight;
        session_->application().setExceptionBoxObserver([&](QMessageBox& box) { seeAndClose(box, sight); });

        session_->application().ShowException(EAbort());
        const QString before = sight.caption;
        session_->application().setTitle("Later title");
        session_->application().ShowException(Exception("x"));

        QCOMPARE(sight.timesShown, 2);
        QCOMPARE(before, QString::fromUtf8(TApplication::defaultTitle.data(),
                                           static_cast<qsizetype>(TApplication::defaultTitle.size())));
        QCOMPARE(sight.caption, QStringLiteral("Later title"));
        QCOMPARE(sight.text, QStringLiteral("x."));
    }

    void screenCursorIsOneOverrideAtMost_data()
    {
        QTest::addColumn<QList<int>>("cursors");
        QTest::addColumn<bool>("hourGlass");

        QTest::newRow("hourglass") << QList<int>{crHourGlass} << true;
        QTest::newRow("hourglass twice") << QList<int>{crHourGlass, crHourGlass} << true;
        QTest::newRow("hourglass twice, then default") << QList<int>{crHourGlass, crHourGlass, crDefault} << false;
        QTest::newRow("default alone") << QList<int>{crDefault} << false;
        QTest::newRow("default twice after the hourglass") << QList<int>{crHourGlass, crDefault, crDefault} << false;
    }

    void screenCursorIsOneOverrideAtMost()
    {
        QFETCH(QList<int>, cursors);
        QFETCH(bool, hourGlass);

        for (const int cursor : cursors) {
            Screen->setCursor(static_cast<TCursor>(cursor));
        }

        QCOMPARE(Screen->Cursor(), hourGlass ? crHourGlass : crDefault);
        QCOMPARE(QGuiApplication::overrideCursor() != nullptr, hourGlass);
        if (hourGlass) {
            QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
            // A single level: one undo leaves no override behind.
            QGuiApplication::restoreOverrideCursor();
            QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        }
    }

    void captionIsTheWindowTitleExactly_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("leading and trailing spaces") << " padded caption ";
        QTest::newRow("Japanese") << "ファイル数上限=499";
        QTest::newRow("Qt's modified mark") << "draft [*] copy";
    }

    void captionIsTheWindowTitleExactly()
    {
        QFETCH(QString, caption);
        TForm form(plainForm);

        form.setCaption(caption.toStdString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(form.windowHandle()->title(), caption);
        QCOMPARE(QString::fromStdString(form.Caption()), caption);
    }

    void closingTheMainFormPostsTheQuit()
    {
        session_->application().CreateForm(createdForm_);
        QVERIFY(createdForm_ != nullptr);
        QCOMPARE(session_->application().MainForm(), createdForm_);
        QTimer::singleShot(0, [this] { createdForm_->Close(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);

        session_->application().Run();

        QVERIFY2(watchdog.isActive(), "the loop ended on the posted quit");
        QVERIFY2(createdForm_->isVisible(), "the close itself neither hides nor destroys the window");
        session_.reset();
        QVERIFY2(createdForm_ == nullptr, "the application resets the reference to the form it destroyed");
    }

    void memoHoldsItsDescribedLinesAsBytes_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("one empty line") << QList<QByteArray>{""} << QByteArray("\r\n");
        QTest::newRow("no line") << QList<QByteArray>{} << QByteArray("");
        QTest::newRow("Shift-JIS bytes") << QList<QByteArray>{"\x82\xa0", "a"} << QByteArray("\x82\xa0\r\na\r\n");
    }

    void memoHoldsItsDescribedLinesAsBytes()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, text);
        std::vector<std::string_view> views;
        for (const QByteArray& line : lines) {
            views.emplace_back(line.constData(), static_cast<std::size_t>(line.size()));
        }
        TForm form(plainForm);

        TMemo* memo = makeOwned<TMemo>(form, MemoProperties{.bounds = {}, .tabOrder = 0, .visible = false, .lines = views});

        QCOMPARE(utf8(memo->Text()), text);
        QVERIFY(!memo->Visible());
    }
};

int main(int argc, char** argv)
{
    return runWindowTests<ToolkitTest>(argc, argv);
}

#include "toolkit_test.moc"
