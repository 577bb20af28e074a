// The window program on the toolkit's Win32 back end, in this process, under wine and a virtual
// display here: the count, the click, the error box and the state after it, "bye - bye", the
// keys that close it, its caption and layout.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/project.h"
#include "app/unit1.h"
#include "batch/line_breaks.h"
#include "batch/record_conversion.h"
#include "batch/record_names.h"
#include "conversion/literal_conversion.h"
#include "platform/win32/wide_text.h"
#include "support/temporary_folder.h"
#include "toolkit/session.h"
#include "toolkit/win32/native.h"

#include <shlobj.h>

namespace ugf2sgf {
namespace {

using namespace std::chrono_literals;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;
using toolkit::crDefault;

// Used three ways: inside the expected window caption, as the caption the watcher searches for
// when it looks for the error box, and as the caption that box must carry.
const std::string title = "UGF ==> SFG 大量一括変換";

// Only the black player varies; the tests pass each file's own name, so every record differs from
// the others.
std::string sampleRecord(std::string_view black)
{
    std::string record = "[Header]\nLang=JP\nPlayerB=";
    record.append(black).append(",2k,0,\nPlayerW=White,1d,0,\n");
    record += "Size=19\nHdcp=0,6.50\nWinner=W,R\n[Data]\nPD,B1,10\nDP,W2,12\nPP,B3,5\n";
    return record;
}

std::string expectedOutput(const std::string& recordName)
{
    const std::string fileBytes = readFile(recordName);
    std::string normalised;
    // Returns std::string rather than QByteArray so it compares directly with readFile.
    return testing::literalConversion(*recordTextOf(fileBytes, normalised, recordTextCapacity));
}

std::string windowText(HWND window)
{
    // One extra character is reserved for the terminator that GetWindowTextW writes; an empty text
    // still gets a one-character buffer.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    // Shrinks to the count actually copied, which drops the terminator; for an empty text the
    // result is empty.
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return win32::shownUtf8(text);
}

// What the user sees of the window.
struct Look {
    std::string label;
    std::string button;
    bool buttonEnabled;

    // Compares all three members, so a single EXPECT_EQ checks the label, the button text and the
    // enabled state together.
    friend bool operator==(const Look&, const Look&) = default;
};

Look lookOf(const TForm1& form)
{
    // Reads through the Win32 handles rather than toolkit state, so it checks what the native
    // controls actually show.
    return {windowText(form.Label1->native().handle()), windowText(form.Button1->native().handle()),
            IsWindowEnabled(form.Button1->native().handle()) != FALSE};
}

void press(const toolkit::TButton& button)
{
    // SendMessageW on this thread calls the button's window procedure directly, so press returns
    // only after the click handler finishes, including any modal box loop; the box therefore has
    // to be handled from another thread.
    SendMessageW(button.native().handle(), BM_CLICK, 0, 0);
}

// The error box while it is open, seen from another thread, which then presses its OK.
struct ErrorBoxSight {
    int timesShown = 0;
    std::string caption;
    std::string text;
    int buttons = 0;
    bool ownerDisabled = false;
};

class ErrorBoxWatch {
public:
    // The thread starts in the initializer list; thread_ is declared last, so sight_ and stop_ are
    // already constructed when it runs, and the members must not be reordered.
    explicit ErrorBoxWatch(HWND owner)
        : thread_([this, owner] {
              while (!stop_) {
                  // Searches top-level windows of the standard dialog class for one whose caption
                  // is title, so only the program's own box matches.
                  if (HWND box = FindWindowW(L"#32770", win32::shownWide(title).c_str())) {
                      sight_.caption = windowText(box);
                      // The message text is read from the box's child control whose ID is 0xFFFF.
                      sight_.text = windowText(GetDlgItem(box, 0xFFFF));
                      // Reset first because countButtons adds to the count it is given.
                      sight_.buttons = 0;
                      EnumChildWindows(box, countButtons, reinterpret_cast<LPARAM>(&sight_.buttons));
                      // Read while the box is open; a modal box disables its owner, and the test
                      // relies on that.
                      sight_.ownerDisabled = IsWindowEnabled(owner) == FALSE;
                      ++sight_.timesShown;
                      // Sent from this thread to the test thread, so the call waits until the
                      // box's loop handles the OK command and the box closes.
                      SendMessageW(box, WM_COMMAND, IDOK, 0);
                      // Waits until the box is destroyed, so the same box is not counted twice.
                      while (IsWindow(box) && !stop_) {
                          std::this_thread::sleep_for(10ms);
                      }
                  }
                  std::this_thread::sleep_for(10ms);
              }
          })
    {
    }
    ~ErrorBoxWatch()
    {
        // The loop checks stop_ at least every 10 ms, so the join waits no longer than one sleep
        // plus any work in progress.
        stop_ = true;
        thread_.join();
    }

    // Read once the click that showed it has returned.
    const ErrorBoxSight& sight() const { return sight_; }

private:
    static BOOL CALLBACK countButtons(HWND child, LPARAM count)
    {
        // Class names longer than the buffer are cut off and never equal "Button", so such
        // controls go uncounted.
        wchar_t kind[16]{};
        GetClassNameW(child, kind, 16);
        if (std::wstring_view(kind) == L"Button" && IsWindowVisible(child)) {
            ++*reinterpret_cast<int*>(count);
        }
        // TRUE keeps EnumChildWindows going through every child.
        return TRUE;
    }

    ErrorBoxSight sight_;
    // Atomic because the test thread writes it and the watcher thread reads it.
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

class WindowProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Wine needs an X display for its windows; GTEST_SKIP returns from SetUp, and the test
        // body is skipped.
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display for wine's windows";
        }
        // Both are optional, so they are constructed only when the test runs; members are
        // destroyed in reverse order, so the application ends before the session, and the folder
        // goes last.
        session_.emplace("ugf2sgf");
        application_.emplace(shownMessageOf);
    }

    TForm1& openWindow()
    {
        TForm1& form = application_->createForm<TForm1>();
        // The message loop helpers route every message through Form1, so a test must open its
        // window before calling them.
        Form1 = &form;
        form.show();
        return form;
    }

    // Runs the message loop until it takes the quit, or says it did not within the time.
    bool loopEndsWithin(std::chrono::milliseconds time)
    {
        // A thread timer with no window; its WM_TIMER carries the returned ID, which marks the end
        // of the wait.
        const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(time.count()), nullptr);
        MSG message;
        bool quit = false;
        // GetMessageW returns 0 for WM_QUIT, which ends the loop with the quit as the last
        // message; a timeout breaks out on the timer instead.
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            if (message.message == WM_TIMER && message.wParam == timer) {
                break;
            }
            // The form sees each message first; messages it does not take are translated and
            // dispatched as usual.
            if (!Form1->native().takeMessage(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        quit = message.message == WM_QUIT;
        KillTimer(nullptr, timer);
        return quit;
    }

    // Handles messages until the thread message marker is taken; false when the quit came first.
    static bool handleUntil(UINT marker)
    {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // A thread message has no window; the marker is posted after the inputs, so it is
            // taken only once everything queued before it has been handled.
            if (message.hwnd == nullptr && message.message == marker) {
                return true;
            }
            if (!Form1->native().takeMessage(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        return false;
    }

    TemporaryFolder folder_;
    std::optional<toolkit::ToolkitSession> session_;
    std::optional<toolkit::TApplication> application_;
};

struct StartUpCase {
    const char* name;
    std::vector<std::string> files;
    std::string label;
    bool enabled;
};

class WindowStartUp : public WindowProgram, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(WindowStartUp, ShowsTheCountAndEnablesTheButton)
{
    for (const std::string& file : GetParam().files) {
        // Written before the window opens, because the count shown is taken at start-up.
        writeFile(file, sampleRecord(file));
    }
    const TForm1& form = openWindow();

    // a.ugf, B.UGF and c.Ugf count whatever their letter case; notes.txt and game.sgf do not.
    EXPECT_EQ(lookOf(form), (Look{GetParam().label, "UGF ==> SGF", GetParam().enabled}));
    EXPECT_EQ(windowText(form.native().handle()), " " + title + " (ファイル数上限=499)");
    EXPECT_EQ(form.application().screen().cursor(), crDefault);
    // Start-up only counts; no SGF folder is made until a conversion runs.
    EXPECT_FALSE(std::filesystem::exists("SGF"));
}

// Each case's name becomes the test's name suffix, so names must be distinct and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Records, WindowStartUp,
                         ::testing::Values(StartUpCase{"NoInput", {}, "UGF Count = 0", false},
                                           StartUpCase{"OnlyOtherFiles", {"notes.txt", "game.sgf"}, "UGF Count = 0", false},
                                           StartUpCase{"ThreeRecordsAnyLetterCase", {"a.ugf", "B.UGF", "c.Ugf", "notes.txt"},
                                                       "UGF Count = 3", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowProgram, PressConvertsEveryRecordThenByeByeEndsTheLoop)
{
    const std::vector<std::string> records{"first.ugf", "second.ugf", "THIRD.UGF"};
    for (const std::string& record : records) {
        writeFile(record, sampleRecord(record));
    }
    TForm1& form = openWindow();

    press(*form.Button1);

    EXPECT_EQ(lookOf(form), (Look{"UGF ==> SGF OK", "bye - bye", true}));
    EXPECT_EQ(form.application().screen().cursor(), crDefault);
    for (const std::string& record : records) {
        // Each output must match what the batch layer makes of the same record file.
        EXPECT_EQ(readFile(outputNameFor(record)), expectedOutput(record)) << record;
    }
    const auto written = std::filesystem::last_write_time(outputNameFor(records[0]));

    press(*form.Button1);
    // The second press, now "bye - bye", must post the quit and not convert again.
    EXPECT_TRUE(loopEndsWithin(5s));
    // Ending the loop leaves the window as it was, still visible.
    EXPECT_TRUE(IsWindowVisible(form.native().handle()));
    // An unchanged write time shows the second press did not rewrite the outputs.
    EXPECT_EQ(std::filesystem::last_write_time(outputNameFor(records[0])), written);
}

TEST_F(WindowProgram, RecordGoneAfterStartUpShowsTheErrorBoxAndTheNextPressConverts)
{
    for (const char* record : {"a.ugf", "b.ugf", "c.ugf"}) {
        writeFile(record, sampleRecord(record));
    }
    TForm1& form = openWindow();
    // The count is fixed at start-up, so removing b.ugf afterwards makes the press fail on it.
    ASSERT_EQ(form.FileCount, 3);
    ASSERT_TRUE(std::filesystem::remove("b.ugf"));

    {
        const ErrorBoxWatch watch(form.native().handle());
        press(*form.Button1);
        const ErrorBoxSight& sight = watch.sight();
        EXPECT_EQ(sight.timesShown, 1);
        EXPECT_EQ(sight.caption, title);
        // The fixed message as the first line; below it the system's reason and the records the
        // batch converted before it.
        const int converted = static_cast<int>(std::filesystem::exists(outputNameFor("a.ugf")))
            + static_cast<int>(std::filesystem::exists(outputNameFor("c.ugf")));
        EXPECT_EQ(sight.text, "ﾌｧｲﾙ b.ugf は開けません.\nNo such file or directory\n" + std::to_string(converted)
                                  + (converted == 1 ? " record was" : " records were") + " converted before it.");
        EXPECT_EQ(sight.buttons, 1);
        EXPECT_TRUE(sight.ownerDisabled);
    }
    // The window is ready again and takes the next press.
    EXPECT_EQ(lookOf(form), (Look{"UGF Count = 3", "UGF ==> SGF", true}));
    EXPECT_EQ(form.application().screen().cursor(), crDefault);
    // The owner is enabled again once the box has closed.
    EXPECT_TRUE(IsWindowEnabled(form.native().handle()));

    // With b.ugf back, the same window converts all three on its next press.
    writeFile("b.ugf", sampleRecord("back"));
    press(*form.Button1);
    EXPECT_EQ(lookOf(form), (Look{"UGF ==> SGF OK", "bye - bye", true}));
    EXPECT_EQ(readFile(outputNameFor("b.ugf")), expectedOutput("b.ugf"));
}

// The user's second act on the button, made while the first click's run goes on.
enum class SecondAct { DoubleClick, Click, Space };

struct BusyCase {
    const char* name;
    SecondAct act;
};

class WindowBusy : public WindowProgram, public ::testing::WithParamInterface<BusyCase> {};

// The first click and the second act wait in the queue together, stamped when they were posted:
// the first click's release starts the run, and the second act reaches the window once it is
// done. It is dropped: the window stays at "UGF ==> SGF OK" until one more click closes it.
TEST_P(WindowBusy, InputMadeWhileConvertingIsDroppedThenOneClickCloses)
{
    // Each record written here must give one output, which the SGF folder count checks at the end.
    constexpr int records = 300;
    for (int i = 0; i < records; ++i) {
        writeFile("game" + std::to_string(i) + ".ugf", sampleRecord("Black"));
    }
    TForm1& form = openWindow();
    HWND button = form.Button1->native().handle();
    RECT area;
    GetClientRect(button, &area);
    // Client coordinates of the button's centre; a 227 by 44 client area gives (113, 22).
    const LPARAM middle = MAKELPARAM((area.right - area.left) / 2, (area.bottom - area.top) / 2);
    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(button, WM_LBUTTONUP, 0, middle);
    switch (GetParam().act) {
    case SecondAct::DoubleClick:
        // A quick second press reaches a button as WM_LBUTTONDBLCLK, followed by its release.
        PostMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, middle);
        PostMessageW(button, WM_LBUTTONUP, 0, middle);
        break;
    case SecondAct::Click:
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
        PostMessageW(button, WM_LBUTTONUP, 0, middle);
        break;
    case SecondAct::Space:
        PostMessageW(button, WM_KEYDOWN, VK_SPACE, 0x00390001);
        PostMessageW(button, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001));
        break;
    }
    // Posted after every input, so handleUntil returns once all of them have been handled.
    constexpr UINT handled = WM_APP + 1;
    PostThreadMessageW(GetCurrentThreadId(), handled, 0, 0);

    ASSERT_TRUE(handleUntil(handled));
    MSG quit;
    // PM_NOREMOVE only looks; if the second act had clicked "bye - bye", a WM_QUIT would be
    // waiting.
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "the window was closed";
    EXPECT_EQ(lookOf(form), (Look{"UGF ==> SGF OK", "bye - bye", true}));
    // Exactly one output per record shows the run converted every record once.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("SGF"), std::filesystem::directory_iterator()),
              records);

    PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageW(button, WM_LBUTTONUP, 0, middle);
    EXPECT_TRUE(loopEndsWithin(5s));
}

INSTANTIATE_TEST_SUITE_P(SecondActs, WindowBusy,
                         ::testing::Values(BusyCase{"DoubleClick", SecondAct::DoubleClick},
                                           BusyCase{"SecondClick", SecondAct::Click},
                                           BusyCase{"Space", SecondAct::Space}),
                         [](const auto& info) { return std::string(info.param.name); });

// The paths as Explorer drops them: the memory that WM_DROPFILES hands the window, which frees it.
HGLOBAL dropOf(const std::vector<std::string>& paths)
{
    std::wstring names;
    for (const std::string& path : paths) {
        // u8path reads each path as UTF-8; every name is absolute and ends with its own
        // terminator.
        names += std::filesystem::absolute(std::filesystem::u8path(path)).wstring();
        names += L'\0';
    }
    // The extra terminator ends the list: {"dropped"} becomes the absolute path of dropped
    // followed by two zero characters.
    names += L'\0';
    // GHND gives movable memory filled with zeros, so the drop point and the other DROPFILES
    // fields not set below stay zero.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    // The names start right after the header, matching pFiles = sizeof(DROPFILES).
    std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(drop + 1));
    GlobalUnlock(memory);
    return memory;
}

void postDrop(HWND window, const std::vector<std::string>& paths)
{
    // Posted rather than sent, so the drop waits behind any input already queued.
    PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(paths)), 0);
}

struct DropCase {
    const char* name;
    std::vector<std::string> paths;
    bool busy;           // posted behind a click that converts the working folder
    std::string label;   // once handled
    std::string box;     // empty: none
};

class WindowDrop : public WindowProgram, public ::testing::WithParamInterface<DropCase> {};

// The working folder holds one record (300 when a click converts them first), "dropped" two,
// "other" one. A drop is taken as the command line takes its paths; one made while the window
// converts is refused.
TEST_P(WindowDrop, OpensTheWindowAsTheCommandLineDoes)
{
    std::filesystem::create_directories("dropped");
    std::filesystem::create_directories("other");
    for (const char* record : {"dropped/d0.ugf", "dropped/d1.ugf", "other/o.ugf"}) {
        writeFile(record, sampleRecord(record));
    }
    // Busy cases get 300 records in the working folder so the click has a full run to convert; the
    // others get one.
    for (int i = 0; i < (GetParam().busy ? 300 : 1); ++i) {
        writeFile("w" + std::to_string(i) + ".ugf", sampleRecord("w"));
    }
    TForm1& form = openWindow();
    HWND button = form.Button1->native().handle();
    // Held in an optional so that reset can join the watcher thread before the checks below.
    std::optional<ErrorBoxWatch> watch;
    watch.emplace(form.native().handle());
    if (GetParam().busy) {
        // (10, 10) is a point inside the button, in its client coordinates.
        PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
        postDrop(form.native().handle(), GetParam().paths);
        constexpr UINT handled = WM_APP + 1;
        PostThreadMessageW(GetCurrentThreadId(), handled, 0, 0);
        ASSERT_TRUE(handleUntil(handled));
    } else {
        // Handled at once: a box's own loop would take a marker posted behind the drop.
        SendMessageW(form.native().handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(GetParam().paths)), 0);
    }
    // Copied first, because reset destroys the watch and its sight.
    const ErrorBoxSight sight = watch->sight();
    watch.reset();
    // A refused drop of two folders leaves the count of the working folder's one record; a drop
    // made during the run leaves the run's final label.
    EXPECT_EQ(windowText(form.Label1->native().handle()), GetParam().label);
    EXPECT_EQ(sight.timesShown, GetParam().box.empty() ? 0 : 1);
    if (!GetParam().box.empty()) {
        // The box text is the case's prefix followed by the absolute path of the dropped folder.
        EXPECT_EQ(sight.text, GetParam().box + win32::shownUtf8(std::filesystem::absolute("dropped").wstring()));
    }
    // Only an accepted drop is checked further; the press then writes its outputs under the
    // dropped folder.
    if (!GetParam().busy && GetParam().box.empty()) {
        press(*form.Button1);
        EXPECT_EQ(readFile("dropped/SGF/d1.sgf"), expectedOutput("dropped/d1.ugf"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drops, WindowDrop,
    ::testing::Values(DropCase{"Folder", {"dropped"}, false, "UGF Count = 2", ""},
                      DropCase{"TwoFolders", {"dropped", "other"}, false, "UGF Count = 1",
                               "a folder is given alone, without other folders or records: "},
                      DropCase{"WhileConverting", {"dropped"}, true, "UGF ==> SGF OK", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClosingKey {
    const char* name;
    WORD key;
    bool control;
};

class WindowClosingKey : public WindowProgram, public ::testing::WithParamInterface<ClosingKey> {};

TEST_P(WindowClosingKey, EndsTheLoop)
{
    writeFile("a.ugf", sampleRecord("a"));
    TForm1& form = openWindow();
    HWND focused = GetFocus();
    // The keys go to the focused control, so the button must have the focus for the test to mean
    // anything.
    ASSERT_EQ(focused, form.Button1->native().handle());
    std::vector<INPUT> keys;
    auto key = [&keys](WORD code, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        keys.push_back(input);
    };
    // With control set the sequence is Ctrl down, key down, key up, Ctrl up, as a user would type
    // Ctrl+Q.
    if (GetParam().control) {
        key(VK_CONTROL, false);
    }
    key(GetParam().key, false);
    key(GetParam().key, true);
    if (GetParam().control) {
        key(VK_CONTROL, true);
    }
    // SendInput delivers to the foreground window, so the form is brought forward first;
    // loopEndsWithin then reads the keys.
    SetForegroundWindow(form.native().handle());
    SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));

    EXPECT_TRUE(loopEndsWithin(5s));
    // Closing by key must not start a conversion.
    EXPECT_FALSE(std::filesystem::exists("SGF"));
}

INSTANTIATE_TEST_SUITE_P(Keys, WindowClosingKey,
                         ::testing::Values(ClosingKey{"Escape", VK_ESCAPE, false}, ClosingKey{"CtrlQ", 'Q', true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowProgram, LayoutFollowsTheFormDescriptionCentredOnTheWorkArea)
{
    writeFile("a.ugf", sampleRecord("a"));
    TForm1& form = openWindow();
    const toolkit::DesignScale scale = form.scale();

    RECT outer;
    GetWindowRect(form.native().handle(), &outer);
    // Sizes are given in design units and scaled to pixels by the form's own scale.
    EXPECT_EQ(outer.right - outer.left, scale(343));
    EXPECT_EQ(outer.bottom - outer.top, scale(260));
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Integer halving can differ by one pixel, hence the tolerance of 1.
    EXPECT_NEAR((outer.left + outer.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2, (work.top + work.bottom) / 2, 1);

    // Places in the form's client area; the label sized to its text from its left edge.
    auto placeOf = [&form](HWND control) {
        RECT box;
        GetWindowRect(control, &box);
        // Converts the rectangle's two corners from screen to form client coordinates.
        MapWindowPoints(nullptr, form.native().handle(), reinterpret_cast<POINT*>(&box), 2);
        return box;
    };
    const RECT button = placeOf(form.Button1->native().handle());
    EXPECT_EQ(button.left, scale(50));
    EXPECT_EQ(button.top, scale(140));
    EXPECT_EQ(button.right - button.left, scale(227));
    EXPECT_EQ(button.bottom - button.top, scale(44));
    const RECT countLabel = placeOf(form.Label1->native().handle());
    EXPECT_EQ(countLabel.left, scale(50));
    EXPECT_EQ(countLabel.top, scale(52));
    // A longer caption resizes the label: its left edge stays at 50 design units while its right
    // edge moves out.
    form.Label1->setCaption("Wait a moment...");
    const RECT longer = placeOf(form.Label1->native().handle());
    EXPECT_EQ(longer.left, scale(50));
    EXPECT_GT(longer.right, countLabel.right);
}

}  // namespace
}  // namespace ugf2sgf
