/*
 * Tests the toolkit's Qt-backed forms, buttons, labels, memos, screen cursor and error boxes,
 * along with the busy-span input filter and the contrast reckoning. Each test slot runs against a
 * fresh WindowTestSession, made in init and dropped in cleanup. Some tests reset and remake that
 * session partway through to see what the application does when it is made or when it goes.
 * Data-driven slots pair a _data table with a body that fetches one row at a time. The failure
 * table feeds fail(), and testFailureMessage decides which failures reach an error box.
 */
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QtTest/QTest>

#include <chrono>
#include <cstdint>
#include <exception>
#include <cmath>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/busy_input.h"
#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/object.h"
#include "toolkit/qt/look.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/qt_text.h"
#include "toolkit/readable_faces.h"
#include "toolkit/screen.h"
#include "window_test_support.h"

using namespace ugf2sgf;
using namespace ugf2sgf::testing;
using namespace ugf2sgf::toolkit;

namespace {

// A 300 by 200 form at (10, 10), kept at its designed position; most tests build their form from
// these properties.
const FormProperties plainForm{
    .bounds = {.left = 10, .top = 10, .width = 300, .height = 200}, .caption = "Test", .font = {}, .position = poDesigned};
// A button that takes its parent's font; tests copy it and change only the fields they vary, such
// as tabOrder.
const ButtonProperties plainButton{
    .bounds = {.left = 10, .top = 10, .width = 120, .height = 30}, .caption = "Go", .font = {}, .parentFont = true};

// A form type that can be built from the application alone, as createForm needs.
class PlainForm : public TForm {
public:
    explicit PlainForm(TApplication& application) : TForm(application, plainForm) {}
};

// A failure that the tests' application is made not to show.
class Unshown : public std::exception {};

// Given to each session as the way to turn a failure into error-box text: Unshown yields nullopt,
// so no box appears, and any other failure yields whatOf's text.
std::optional<std::string> testFailureMessage(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Unshown&) {
        return std::nullopt;
    } catch (...) {
        return whatOf(failure);
    }
}

// Throws what a row of the failure table names.
[[noreturn]] void fail(const QString& kind)
{
    // Each branch matches one "kind" cell of the failure table exactly; a kind that matches none,
    // such as "std::out_of_range", falls through to the last throw.
    if (kind == "plain") {
        throw std::runtime_error("Plain failure");
    }
    if (kind == "message ending in a full stop") {
        throw std::runtime_error("Already ends.");
    }
    if (kind == "empty message") {
        throw std::runtime_error("");
    }
    if (kind == "message that looks like markup") {
        throw std::runtime_error("<b>bold</b> & co");
    }
    if (kind == "UTF-8 message") {
        throw std::runtime_error("ﾌｧｲﾙ game.ugf は開けません");
    }
    if (kind == "unshown") {
        throw Unshown();
    }
    if (kind == "no standard failure") {
        // Not derived from std::exception, so the application can only report it as an unknown
        // failure.
        throw 42;
    }
    throw std::out_of_range("Standard library failure");
}

// One step of a form's input around a busy span: at a time on the program's clock, an input
// stamped by the window system and whether it is taken, or the span's beginning or end.
struct BusyStep {
    // The kind picks which of the other fields matter: begin uses none, end uses only the time,
    // and input uses all of them.
    enum Kind { input, begin, end } kind;
    // Milliseconds past the test's start on the program's clock, not on the window system's.
    int atMilliseconds;
    // Zero stands for input that carries no stamp.
    std::uint32_t stamp = 0;
    bool doubleClick = false;
    // What takes() is expected to answer for this input.
    bool taken = true;
};
using BusySteps = std::vector<BusyStep>;

BusyStep inputAt(int at, std::uint32_t stamp, bool taken, bool doubleClick = false)
{
    // Aggregate order is kind, time, stamp, doubleClick, taken, so the two bools are given in the
    // reverse of the parameter order.
    return {BusyStep::input, at, stamp, doubleClick, taken};
}

}  // namespace

// Lets BusySteps serve as a QTest data column.
Q_DECLARE_METATYPE(BusySteps)

class ToolkitTest : public QObject {
    Q_OBJECT

private:
    // Optional so that each test function gets its own session, and so that a test can drop or
    // remake it midway.
    std::optional<WindowTestSession> session_;

private slots:
    void init() { session_.emplace(testFailureMessage); }

    void cleanup() { session_.reset(); }

    void failureInAClickHandlerIsShownByTheApplication_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");

        QTest::newRow("plain") << "plain" << true << "Plain failure.";
        // The application appends a full stop without checking the text, so "Already ends."
        // becomes "Already ends..".
        QTest::newRow("a full stop is always added") << "message ending in a full stop" << true << "Already ends..";
        // An empty what() still gets its full stop, leaving just ".".
        QTest::newRow("empty message") << "empty message" << true << ".";
        QTest::newRow("markup is shown as text") << "message that looks like markup" << true << "<b>bold</b> & co.";
        QTest::newRow("UTF-8 message") << "UTF-8 message" << true << "ﾌｧｲﾙ game.ugf は開けません.";
        QTest::newRow("a failure the application does not show") << "unshown" << false << "";
        // Thrown as the int 42, so there is no what() to show.
        QTest::newRow("no standard failure") << "no standard failure" << true << "Unknown failure.";
        QTest::newRow("other standard failure") << "std::out_of_range" << true << "Standard library failure.";
    }

    void failureInAClickHandlerIsShownByTheApplication()
    {
        QFETCH(QString, kind);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        session_->application().setTitle("Title of the application");
        TForm form(session_->application(), plainForm);
        TButton* button = makeOwned<TButton>(form, plainButton);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&qtWidget(form)));

        // The button's handler throws whatever the row's kind names, and the application's
        // handling of that failure is what gets captured.
        const FailedClick failed = clickFailing(*button, [&kind] { fail(kind); });

        // nullopt says that no error box may appear at all, as for Unshown.
        compareFailedClick(failed, QStringLiteral("Title of the application"),
                           shown ? std::optional<QString>(text) : std::nullopt);
    }

    // A click at stamp 1000 starts a span of 500 ms: the window system's clock reads 1500 when it
    // ends, and input of its last two milliseconds is taken, as the clocks tell no finer.
    void busyFormDropsTheInputMadeUntilItsSpanEnded_data()
    {
        QTest::addColumn<BusySteps>("steps");
        // 0xFFFFFF00 is 256 below 2^32, so adding 300 wraps to 44; the cutoff has to be compared
        // modulo 2^32 for that input to still count as inside the span.
        const std::uint32_t late = 0xFFFFFF00;  // the window system's clock wraps during the span

        // The stamps 1100 and 1498 fall before the cutoff and are dropped, while 1499 is taken.
        // Once an input after the span has been taken, the 1200 that follows is taken as well,
        // even though its stamp is older.
        QTest::newRow("made during the span: dropped; after it: taken, and later input of any stamp")
            << BusySteps{inputAt(0, 1000, true), {BusyStep::begin, 0}, {BusyStep::end, 500},
                         inputAt(501, 1100, false), inputAt(502, 1498, false), inputAt(503, 1499, true),
                         inputAt(504, 1200, true)};
        // late + 499 lies past the wrapped cutoff and is taken, even though as a raw number it is
        // smaller than late.
        QTest::newRow("the clock wraps during the span")
            << BusySteps{inputAt(0, late, true), {BusyStep::begin, 0}, {BusyStep::end, 500},
                         inputAt(501, late + 300, false), inputAt(502, late + 499, true)};
        QTest::newRow("unstamped: dropped during the span, taken after it")
            << BusySteps{inputAt(0, 1000, true), {BusyStep::begin, 0}, inputAt(100, 0, false),
                         {BusyStep::end, 500}, inputAt(501, 0, true)};
        // The input is stamped 1100 at 100 ms, while the span is still open, and only then reaches
        // the filter; it is dropped because of its stamp.
        QTest::newRow("stamped during the span, as a nested loop hands it on: dropped")
            << BusySteps{inputAt(0, 1000, true), {BusyStep::begin, 0}, inputAt(100, 1100, false),
                         {BusyStep::end, 500}, inputAt(600, 1600, true)};
        // The inner end at 20 ms closes nothing. Stamps 1030 and 1400 are dropped, and 1502 is the
        // first one taken after the outer end at 500.
        QTest::newRow("spans inside spans: the outer one's end counts")
            << BusySteps{inputAt(0, 1000, true), {BusyStep::begin, 0}, {BusyStep::begin, 10}, {BusyStep::end, 20},
                         inputAt(30, 1030, false), {BusyStep::end, 500}, inputAt(501, 1400, false),
                         inputAt(502, 1502, true)};
        // No span is open here; the double-click flag alone decides that the press is dropped.
        QTest::newRow("the second press of a double-click: never taken")
            << BusySteps{inputAt(0, 1000, true), inputAt(100, 1100, false, true), inputAt(200, 1200, true)};
        // Without an earlier taken input, there is no stamp to map the end time onto the window
        // system's clock, so nothing is dropped.
        QTest::newRow("no input taken before the span: nothing to tell its end by")
            << BusySteps{{BusyStep::begin, 0}, {BusyStep::end, 500}, inputAt(501, 1000, true)};
    }

    void busyFormDropsTheInputMadeUntilItsSpanEnded()
    {
        QFETCH(BusySteps, steps);
        // The clock starts one hour past its epoch, and each step's time is an offset from there.
        const BusyInput::Clock::time_point start{std::chrono::hours(1)};
        BusyInput busy;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const BusyStep& step = steps[i];
            const auto at = start + std::chrono::milliseconds(step.atMilliseconds);
            switch (step.kind) {
            case BusyStep::begin:
                busy.begin();
                break;
            case BusyStep::end:
                busy.end(at);
                break;
            case BusyStep::input:
                // Each input is checked at its own time; the failure message gives the step's
                // index so a failing row points to the exact input.
                QVERIFY2(busy.takes({step.stamp, step.doubleClick}, at) == step.taken,
                         qPrintable(QString("step %1").arg(i)));
                break;
            }
        }
    }

    void qtsOwnTextsFollowTheUsersLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("translated");
        // English first: a catalogue, once loaded, stays with the QApplication of the process.
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << true;
    }

    // The folder chooser's texts are Qt's own: under a Japanese locale they come from Qt's
    // Japanese catalogue, which the application loads when it is made.
    void qtsOwnTextsFollowTheUsersLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, translated);
        const QString catalogues = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        // The test is skipped rather than failed when Qt's Japanese catalogue is not installed.
        if (!QFileInfo::exists(catalogues + "/qtbase_ja.qm")) {
            QSKIP("Qt's Japanese catalogue is missing (Debian: qt6-translations-l10n)");
        }
        // The application picks its catalogue when it is made, so it has to be remade after the
        // default locale changes.
        session_.reset();
        QLocale::setDefault(locale);
        session_.emplace(testFailureMessage);
        const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        // Under English the source texts come back unchanged; under Japanese both texts must
        // differ from them.
        QCOMPARE(lookIn != "Look in:", translated);
        QCOMPARE(cancel != "Cancel", translated);
    }

    void errorBoxTakesTheTitleInForceAtTheTime()
    {
        const ErrorBoxWatch watch;

        session_->application().showException("Operation aborted");
        // At the first box, no title has been set, so the caption is the application's default
        // title.
        const QString before = watch.sight().caption;
        session_->application().setTitle("Later title");
        session_->application().showException("x");

        // Two boxes were shown, and the caption of the second one reflects the title set between
        // them.
        QCOMPARE(watch.sight().timesShown, 2);
        QCOMPARE(before, qtText(TApplication::defaultTitle));
        QCOMPARE(watch.sight().caption, QStringLiteral("Later title"));
        // The text gets the same appended full stop as a click failure does.
        QCOMPARE(watch.sight().text, QStringLiteral("x."));
    }

    void screenCursorIsOneOverrideAtMost_data()
    {
        QTest::addColumn<QList<int>>("cursors");
        QTest::addColumn<bool>("hourGlass");

        QTest::newRow("hourglass") << QList<int>{crHourGlass} << true;
        // A second hourglass must not stack a second override level.
        QTest::newRow("hourglass twice") << QList<int>{crHourGlass, crHourGlass} << true;
        // A single default clears the override, even after two hourglasses.
        QTest::newRow("hourglass twice, then default") << QList<int>{crHourGlass, crHourGlass, crDefault} << false;
        QTest::newRow("default alone") << QList<int>{crDefault} << false;
        // A default with no override in place must not undo anything more.
        QTest::newRow("default twice after the hourglass") << QList<int>{crHourGlass, crDefault, crDefault} << false;
    }

    void screenCursorIsOneOverrideAtMost()
    {
        QFETCH(QList<int>, cursors);
        QFETCH(bool, hourGlass);

        TScreen& screen = session_->application().screen();
        for (const int cursor : cursors) {
            screen.setCursor(static_cast<TCursor>(cursor));
        }

        QCOMPARE(screen.cursor(), hourGlass ? crHourGlass : crDefault);
        QCOMPARE(QGuiApplication::overrideCursor() != nullptr, hourGlass);
        if (hourGlass) {
            // The hourglass maps onto Qt's wait cursor.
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
        // Qt treats "[*]" as the modified-mark placeholder; the row checks that it reaches the
        // window title literally.
        QTest::newRow("Qt's modified mark") << "draft [*] copy";
    }

    void captionIsTheWindowTitleExactly()
    {
        QFETCH(QString, caption);
        TForm form(session_->application(), plainForm);

        form.setCaption(caption.toStdString());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&qtWidget(form)));

        QCOMPARE(qtWidget(form).windowHandle()->title(), caption);
        // The caption reads back exactly as set, spaces and all.
        QCOMPARE(QString::fromStdString(form.caption()), caption);
    }

    void tabGoesThroughTheButtonsInTheirTabOrder_data()
    {
        // Each button's TabOrder as the buttons are made, and the buttons (by the order they are
        // made in) that Tab goes through, from the one that has the focus when the form shows.
        QTest::addColumn<QList<int>>("tabOrders");
        // Row 3: buttons 1 and 3 have order 0 and buttons 0 and 2 have order 1, and ties keep the
        // order made, giving 1, 3, 0, 2.
        QTest::addColumn<QList<int>>("tabbing");
        QTest::newRow("made in their order") << QList<int>{0, 1, 2} << QList<int>{0, 1, 2};
        QTest::newRow("made in the reverse order") << QList<int>{2, 1, 0} << QList<int>{2, 1, 0};
        QTest::newRow("equal orders keep the order made") << QList<int>{1, 0, 1, 0} << QList<int>{1, 3, 0, 2};
    }

    void tabGoesThroughTheButtonsInTheirTabOrder()
    {
        QFETCH(QList<int>, tabOrders);
        QFETCH(QList<int>, tabbing);
        TForm form(session_->application(), plainForm);
        std::vector<QWidget*> buttons;
        for (const int tabOrder : tabOrders) {
            ButtonProperties properties = plainButton;
            properties.tabOrder = tabOrder;
            // Each button's Qt widget is kept in the order the buttons were made, which is what
            // the tabbing column indexes.
            buttons.push_back(&qtWidget(*makeOwned<TButton>(form, properties)));
        }

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&qtWidget(form)));

        // Tab's next stop: the next in the focus chain that Tab stops at; the round closes.
        const auto tabbedFrom = [](QWidget* widget) {
            do {
                widget = widget->nextInFocusChain();
            } while ((widget->focusPolicy() & Qt::TabFocus) == 0);
            return widget;
        };
        // The index wraps, so the last check goes from the last button back to the first and
        // confirms the round closes.
        const auto button = [&](qsizetype i) { return buttons[static_cast<std::size_t>(tabbing[i % tabbing.size()])]; };
        // The first button in tab order is the one that holds the focus when the form shows.
        QCOMPARE(qtWidget(form).focusWidget(), button(0));
        // The loop runs tabbing.size() times, covering every step of the round including the wrap.
        for (qsizetype i = 1; i <= tabbing.size(); ++i) {
            QCOMPARE(tabbedFrom(button(i - 1)), button(i));
        }
    }

    void closingTheMainFormPostsTheQuit()
    {
        // Weak: it turns null once the form is destroyed.
        const TWeakRef<PlainForm> createdForm = &session_->application().createForm<PlainForm>();
        // The first form the application creates becomes its main form.
        QCOMPARE(session_->application().mainForm(), createdForm.get());
        // The close is posted so that it runs only once run() has started the event loop.
        QTimer::singleShot(0, [&createdForm] { createdForm->close(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the quit never comes, the loop ends with code 1 after five seconds and the test
        // fails.
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(5000);

        session_->application().run();

        // Still active means the loop ended before the five-second timeout.
        QVERIFY2(watchdog.isActive(), "the loop ended on the posted quit");
        QVERIFY2(createdForm != nullptr && createdForm->visible(),
                 "the close itself neither hides nor destroys the window");
        // Dropping the session destroys the application, and the weak reference reports whether
        // the form went with it.
        session_.reset();
        QVERIFY2(createdForm == nullptr, "the application destroys the forms it made when it goes");
    }

    // The components go before their form's window, which would otherwise delete their widgets
    // a second time; under the address sanitizer such a fault is seen here.
    void componentsGoWithTheirForm()
    {
        auto form = std::make_unique<TForm>(session_->application(), plainForm);
        // Zero bounds are enough here, since only ownership and parenting are checked.
        const TWeakRef<TLabel> label = makeOwned<TLabel>(*form, LabelProperties{.bounds = {}, .caption = "Status", .tag = 0, .font = {}, .parentFont = true});
        const TWeakRef<TButton> button = makeOwned<TButton>(*form, plainButton);
        const TWeakRef<TMemo> memo = makeOwned<TMemo>(*form, MemoProperties{});
        QCOMPARE(qtWidget(*label).parentWidget(), &qtWidget(*form));
        QCOMPARE(qtWidget(*button).parentWidget(), &qtWidget(*form));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(&qtWidget(*form)));

        // Destroying the form must take every component with it, as the three weak references then
        // show.
        form.reset();

        QVERIFY(label == nullptr);
        QVERIFY(button == nullptr);
        QVERIFY(memo == nullptr);
        // No stray top-level window may be left, such as a memo's widget made without a parent.
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void memoHoldsItsDescribedLinesAsBytesUntilCleared_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QByteArray>("text");
        // Every line, the last included, ends with CR LF, so one empty line gives exactly "\r\n".
        QTest::newRow("one empty line") << QList<QByteArray>{""} << QByteArray("\r\n");
        QTest::newRow("no line") << QList<QByteArray>{} << QByteArray("");
        // The bytes are kept as given and are not decoded or re-encoded.
        QTest::newRow("Shift-JIS bytes") << QList<QByteArray>{"\x82\xa0", "a"} << QByteArray("\x82\xa0\r\na\r\n");
    }

    void memoHoldsItsDescribedLinesAsBytesUntilCleared()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QByteArray, text);
        std::vector<std::string_view> views;
        for (const QByteArray& line : lines) {
            // The views point into the QByteArrays of lines, which stay alive for the rest of the
            // test.
            views.emplace_back(line.constData(), static_cast<std::size_t>(line.size()));
        }
        TForm form(session_->application(), plainForm);

        TMemo* memo = makeOwned<TMemo>(form, MemoProperties{.bounds = {}, .tabOrder = 0, .visible = false, .lines = views});

        QCOMPARE(utf8(memo->text()), text);
        // The memo keeps its lines as text alone and adds no child widget to the form.
        QVERIFY2(qtWidget(form).findChildren<QWidget*>().isEmpty(), "a hidden memo puts nothing on its form");
        memo->clear();
        QVERIFY(memo->text().empty());
    }

    void contrastIsReckonedAsWcagDoes_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("face");
        QTest::addColumn<double>("ratio");

        // WCAG puts (L1 + 0.05) / (L2 + 0.05) over relative luminances, so white against black
        // gives 1.05 / 0.05 = 21.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same colour") << QColor(0x12, 0x34, 0x56) << QColor(0x12, 0x34, 0x56) << 1.0;
        // 0x77 is 0.467 in sRGB, which linearises to about 0.1845; 1.05 / 0.2345 gives about 4.48.
        QTest::newRow("#777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        // Only green contributes, with weight 0.7152: 128 linearises to about 0.216, giving L ≈
        // 0.154 and 1.05 / 0.204 ≈ 5.14.
        QTest::newRow("clGreen on white") << QColor(0, 128, 0) << QColor(Qt::white) << 5.14;
        QTest::newRow("clGreen on the design face") << QColor(0, 128, 0) << qtColour(designFace) << 4.51;
        // 0x35 linearises to about 0.0356, so 0.0856 / 0.05 ≈ 1.71.
        QTest::newRow("black on a dark grey face") << QColor(Qt::black) << QColor(0x35, 0x35, 0x35) << 1.71;
    }

    void contrastIsReckonedAsWcagDoes()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, face);
        QFETCH(double, ratio);

        const double reckoned = contrastRatio(rgbOf(text), rgbOf(face));
        // A tolerance of 0.01 matches the table's two decimals.
        QVERIFY2(std::abs(reckoned - ratio) < 0.01, qPrintable(QString::number(reckoned)));
        // Swapping the colours must give the very same value, so the lighter colour always ends up
        // on top.
        QCOMPARE(contrastRatio(rgbOf(face), rgbOf(text)), reckoned);
    }

    // The design's faces replace the desktop's, but never a text colour the form fixes itself.
    void formsOwnTextColourStaysOnEitherFace()
    {
        const QColor maroon(128, 0, 0);
        FormProperties properties = plainForm;
        // The test expects 0x000080 to appear as maroon, with red at 128, so the low byte of this
        // value is read as red.
        properties.font.color = 0x000080;
        QApplication::setPalette(QPalette(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35)));
        TForm form(session_->application(), properties);
        const QPalette onDark = qtWidget(form).palette();
        QApplication::setPalette(QPalette(QColor(Qt::white), QColor(Qt::white)));
        // The palette change is applied when its event is processed, so the events are handled
        // before the form's palette is read again.
        QCoreApplication::processEvents();
        const QPalette onWhite = qtWidget(form).palette();
        // Restores the default palette so that later tests do not inherit white.
        QApplication::setPalette(QPalette());

        // A dark grey desktop face is replaced by the design face, while a white one is kept, as
        // the next checks show.
        QCOMPARE(onDark.color(QPalette::Active, QPalette::Window), qtColour(designFace));
        QCOMPARE(onDark.color(QPalette::Active, QPalette::WindowText), maroon);
        QCOMPARE(onWhite.color(QPalette::Active, QPalette::Window), QColor(Qt::white));
        QCOMPARE(onWhite.color(QPalette::Active, QPalette::WindowText), maroon);
        // The fixed colour also holds for inactive windows, not only for the active one.
        QCOMPARE(onWhite.color(QPalette::Inactive, QPalette::WindowText), maroon);
    }
};

int main(int argc, char** argv)
{
    // Runs ToolkitTest's slots through runWindowTests, with the program's command-line arguments.
    return runWindowTests<ToolkitTest>(argc, argv);
}

#include "toolkit_test.moc"
