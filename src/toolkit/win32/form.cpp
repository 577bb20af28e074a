/*
 * Builds the Win32 windows behind forms and their controls and handles their messages. A form
 * window is made on a registered class with the default procedure. It is then pointed at its
 * Native through the window data and subclassed to procedure, which runs every message through the
 * application's dispatchEvent into handle. makeControl leaves the same back pointer in each
 * control's window data, so handle can reach a label or button from its HWND. The message loop
 * shows each message to takeMessage first, and backgrounds come from face, which picks the system
 * face or the design's by text readability.
 */
#include "toolkit/form.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/readable_faces.h"
#include "toolkit/win32/native.h"
#include "platform/win32/wide_text.h"

namespace ugf2sgf::toolkit {
namespace {

constexpr wchar_t formClassName[] = L"ugf2sgf.TForm";

COLORREF colourRef(Rgb colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

Rgb rgbOf(COLORREF colour)
{
    return Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// The program's icon, MAINICON among its resources, at the size that Windows asks of an icon of
// that kind; null without one.
HICON mainIcon(int sizeMetricX, int sizeMetricY)
{
    // With LR_SHARED the system owns the loaded icon, so the class can hold it without destroying
    // it. A module without MAINICON gives null, and windows then show the system's default icon.
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                         GetSystemMetrics(sizeMetricX), GetSystemMetrics(sizeMetricY), LR_SHARED));
}

void registerFormClass()
{
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof formClass;
    // A class already registered by an earlier form is kept as it is; only the first call
    // registers it.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), formClassName, &formClass)) {
        return;
    }
    // Messages sent during CreateWindowExW go to the default procedure; the form's own procedure
    // is set only after the window data points to its Native.
    formClass.lpfnWndProc = DefWindowProcW;
    formClass.hInstance = GetModuleHandleW(nullptr);
    formClass.hIcon = mainIcon(SM_CXICON, SM_CYICON);
    formClass.hIconSm = mainIcon(SM_CXSMICON, SM_CYSMICON);
    formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    formClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    formClass.lpszClassName = formClassName;
    RegisterClassExW(&formClass);
}

// The user's input among the messages: clicks in the window and on its frame, keys and wheel
// turns, stamped with the time the system took them; nothing for the rest.
std::optional<UserInput> userInputOf(const MSG& message)
{
    // The second value is true only for the double-click messages. Mouse moves are not counted as
    // input.
    switch (message.message) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
    case WM_NCMBUTTONDBLCLK:
    case WM_NCXBUTTONDBLCLK:
        return UserInput{static_cast<std::uint32_t>(message.time), true};
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
    case WM_NCXBUTTONDOWN:
    case WM_NCXBUTTONUP:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return UserInput{static_cast<std::uint32_t>(message.time), false};
    default:
        return std::nullopt;
    }
}

// The paths of a drop, UTF-8 shown as the window shows the paths it is given, in its order; the
// drop's memory is freed.
std::vector<std::string> pathsOfDrop(HDROP drop)
{
    // DragFinish runs on every exit, even when a conversion throws, so the drop's memory is freed
    // exactly once.
    const std::unique_ptr<std::remove_pointer_t<HDROP>, decltype(&DragFinish)> held(drop, &DragFinish);
    std::vector<std::string> paths;
    // Index 0xFFFFFFFF asks for the number of files rather than for a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length query counts no terminator, so one is added for the copy; resizing to the
        // copied count then drops it again.
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        paths.push_back(win32::shownUtf8(path));
    }
    return paths;
}

// The description's font at this screen's scale; a name the system lacks is left to its font
// mapper, which picks the closest face of the charset.
FontHandle makeFont(const FontProperties& font, DesignScale scale)
{
    // A negative height asks for the character height without internal leading, as the
    // description stores it.
    const int height = -std::max(1, scale(std::abs(font.height)));
    // Any height, of either sign, is scaled and kept at least 1, then passed negated. So 0, which
    // would ask for a default size, never reaches CreateFontW. Only bold is taken from the style;
    // italic, underline and strikeout stay off.
    return FontHandle(CreateFontW(height, 0, 0, 0, (font.style & fsBold) != 0 ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                  FALSE, font.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, win32::shownWide(font.name).c_str()));
}

}  // namespace

WindowHandle makeControl(TForm& owner, const wchar_t* windowClass, DWORD style, const ControlBounds& bounds,
                         const FontProperties* font, FontHandle& ownFont, void* native, const char* failure)
{
    const DesignScale scale = owner.scale();
    // Each bound is mapped from the description's units to pixels by the owner's scale. The
    // control starts with empty text, as a child of the owner's window.
    WindowHandle window(CreateWindowExW(0, windowClass, L"", style, scale(bounds.left), scale(bounds.top),
                                        scale(bounds.width), scale(bounds.height), owner.native().handle(), nullptr,
                                        GetModuleHandleW(nullptr), nullptr));
    if (!window) {
        throw std::runtime_error(failure);
    }
    // With the back pointer in place, the form's handlers can cast the control's window data to
    // the caller's Native type.
    SetWindowLongPtrW(window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native));
    HFONT shown = owner.native().font();
    if (font != nullptr) {
        // ownFont belongs to the caller and must outlive the control, which only borrows the
        // handle.
        ownFont = makeFont(*font, scale);
        shown = ownFont.get();
    }
    SendMessageW(window.get(), WM_SETFONT, reinterpret_cast<WPARAM>(shown), FALSE);
    return window;
}

int screenPixelsPerInch()
{
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return pixelsPerInch;
}

std::unique_ptr<TForm::Window> makeFormWindow(TForm& form, const FormProperties& properties)
{
    return std::make_unique<TForm::Native>(form, properties);
}

// font_ is made in the initialiser list before window_, and as the earlier member it is destroyed
// after the window that uses it.
TForm::Native::Native(TForm& form, const FormProperties& properties)
    : form_(form), font_(makeFont(properties.font, form.scale()))
{
    registerFormClass();
    const DesignScale scale = form.scale();
    const ControlBounds& bounds = properties.bounds;
    // The description's Width and Height are the window's outer size, frame and caption included.
    window_.reset(CreateWindowExW(0, formClassName, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, scale(bounds.left),
                                  scale(bounds.top), scale(bounds.width), scale(bounds.height), nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr));
    if (!window_) {
        throw std::runtime_error("Cannot create the window");
    }
    // The window data is set before the procedure is swapped in, so procedure finds this Native
    // from its first message.
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Native::procedure));
    SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
}

void TForm::Native::showWindow()
{
    // form_ is told before the window becomes visible; UpdateWindow then paints it at once instead
    // of waiting for the queue.
    form_.showing();
    ShowWindow(window_.get(), SW_SHOW);
    UpdateWindow(window_.get());
    // Focus goes to the first button of the tab chain; with no chain set, focus is left to the
    // system.
    if (firstTabStop_ != nullptr) {
        SetFocus(firstTabStop_);
    }
}

void TForm::Native::paintNow()
{
    // Invalidates and erases the form and all its controls, and paints them before returning.
    RedrawWindow(window_.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

HBRUSH TForm::Native::face()
{
    // The system's face is kept only while the form says its fixed colours stay readable on it.
    if (form_.readableOn({rgbOf(GetSysColor(COLOR_BTNFACE))})) {
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    // The design's brush is made on the first paint that needs it and kept for later paints.
    if (!designFaceBrush_) {
        designFaceBrush_.reset(CreateSolidBrush(colourRef(designFace)));
    }
    return designFaceBrush_.get();
}

bool TForm::Native::takeMessage(MSG& message)
{
    // Thread messages, which have no window, and messages for other top-level windows pass on. A
    // control's message counts through its root window.
    if (message.hwnd != window_.get() && GetAncestor(message.hwnd, GA_ROOT) != window_.get()) {
        return false;
    }
    // Input the form refuses is swallowed, so neither the control nor the dialog manager sees it.
    if (const std::optional<UserInput> input = userInputOf(message); input && !form_.takesInput(*input)) {
        return true;
    }
    // A negative GetKeyState value marks a key as down, so this is Ctrl with neither Alt nor
    // Shift; the form closes and the key goes no further.
    if (message.message == WM_KEYDOWN && message.wParam == 'Q' && GetKeyState(VK_CONTROL) < 0 &&
        GetKeyState(VK_MENU) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
        form_.close();
        return true;
    }
    // Escape reaches the form as the command IDCANCEL.
    return IsDialogMessageW(window_.get(), &message) != FALSE;
}

LRESULT CALLBACK TForm::Native::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* native = reinterpret_cast<Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (native == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Nothing that a handler throws may reach the system's loop: it goes to the error box.
    LRESULT result = 0;
    // result stays 0 when the handler does not return normally.
    native->form_.application().dispatchEvent([&] { result = native->handle(window, message, wParam, lParam); });
    return result;
}

LRESULT TForm::Native::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // Escape, as the dialog manager reports it, closes the form through form_.
        if (LOWORD(wParam) == IDCANCEL) {
            form_.close();
            return 0;
        }
        // For a click notification lParam is the button's HWND; menus and accelerators send 0. The
        // button's window data, set by makeControl, leads back to the TButton to click.
        if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
            auto* control = reinterpret_cast<HWND>(lParam);
            if (auto* button = reinterpret_cast<TButton::Native*>(GetWindowLongPtrW(control, GWLP_USERDATA))) {
                button->button().click();
            }
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        // lParam is the static control's HWND. A static with no window data is left to the default
        // colours.
        if (auto* label = reinterpret_cast<TLabel::Native*>(GetWindowLongPtrW(reinterpret_cast<HWND>(lParam), GWLP_USERDATA))) {
            auto* context = reinterpret_cast<HDC>(wParam);
            HBRUSH brush = face();
            LOGBRUSH faceColour{};
            // The brush's colour is read back and set as the text's background, so the text cell
            // matches the face the returned brush paints around it.
            GetObjectW(brush, sizeof faceColour, &faceColour);
            SetBkColor(context, faceColour.lbColor);
            // A label with no fixed colour uses the system's window-text colour.
            SetTextColor(context, label->textColour() ? colourRef(*label->textColour()) : GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<LRESULT>(brush);
        }
        break;
    case WM_CTLCOLORBTN:
        // The corners around a button's face.
        return reinterpret_cast<LRESULT>(face());
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(window, &client);
        // Fills the whole client area in the chosen face; returning 1 tells the system the
        // background is erased.
        FillRect(reinterpret_cast<HDC>(wParam), &client, face());
        return 1;
    }
    case WM_SETCURSOR:
        // A set override wins over every control's own cursor. Returning TRUE keeps the default
        // procedure from setting the class arrow.
        if (HCURSOR busy = cursorOverride()) {
            SetCursor(busy);
            return TRUE;
        }
        break;
    case WM_DROPFILES:
        // Stamped, as a posted message is, with the time of the drop.
        form_.dropFiles(pathsOfDrop(reinterpret_cast<HDROP>(wParam)),
                        UserInput{static_cast<std::uint32_t>(GetMessageTime())});
        return 0;
    case WM_SYSCOLORCHANGE:
        // Repainting with erase lets face pick again against the new system colours; the message
        // then goes on to the default procedure.
        InvalidateRect(window, nullptr, TRUE);
        break;
    case WM_CLOSE:
        // When the form agrees to close, the window is hidden, not destroyed; refusing leaves it
        // shown. It is destroyed only when window_ is released.
        if (form_.closing()) {
            ShowWindow(window, SW_HIDE);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void TForm::Native::centre()
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // A window on no monitor counts as on the primary one. Without monitor information the window
    // stays where it is.
    if (!GetMonitorInfoW(MonitorFromWindow(window_.get(), MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        return;
    }
    RECT outer;
    GetWindowRect(window_.get(), &outer);
    const RECT& area = monitor.rcWork;
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    // Centred by outer size. On a work area 0 to 1920 by 0 to 1040, an 800 by 600 window goes to
    // 560, 220. A window larger than the area gets a negative offset and overhangs both edges
    // equally.
    SetWindowPos(window_.get(), nullptr, area.left + (area.right - area.left - width) / 2,
                 area.top + (area.bottom - area.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::Native::chainTabStops(std::span<TButton* const> buttons)
{
    // HWND_TOP puts the first button at the head of the children's order, and each next one goes
    // just after the last placed.
    HWND after = HWND_TOP;
    for (TButton* button : buttons) {
        SetWindowPos(button->native().handle(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = button->native().handle();
    }
    // The first button gets focus when the form is shown; an empty chain leaves none.
    firstTabStop_ = buttons.empty() ? nullptr : buttons.front()->native().handle();
}

}  // namespace ugf2sgf::toolkit
