#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "toolkit/back_end.h"
#include "toolkit/design_scale.h"
#include "toolkit/font.h"
#include "platform/win32/wide_text.h"

// After the toolkit's headers: Windows' headers define the charsets' names as macros.
#include <windows.h>
#include <shellapi.h>

// The Win32 windows behind the toolkit's forms and controls. The back end and the tests of the
// Win32 back end see them; the program does not.
namespace ugf2sgf::toolkit {

struct WindowDestroyer {
    void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
using WindowHandle = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using BrushHandle = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;

// A control of the window class on the owner's window, at the description's bounds scaled, whose
// window data points to native, so that the form finds it; in its own font, which ownFont then
// holds, or, without one, in the form's. Throws std::runtime_error with failure when it cannot be
// made.
WindowHandle makeControl(TForm& owner, const wchar_t* windowClass, DWORD style, const ControlBounds& bounds,
                         const FontProperties* font, FontHandle& ownFont, void* native, const char* failure);

// The cursor that TScreen sets over every window of the program, or null while none is set.
HCURSOR cursorOverride();

class TForm::Native : public TForm::Window {
public:
    Native(TForm& form, const FormProperties& properties);

    HWND handle() const { return window_.get(); }
    // The form's font, which the controls without a font of their own take.
    HFONT font() const { return font_.get(); }

    void setTitle(std::string_view title) override { SetWindowTextW(handle(), win32::shownWide(title).c_str()); }
    void takeDrops(bool take) override { DragAcceptFiles(handle(), take ? TRUE : FALSE); }
    void showWindow() override;
    bool isShown() const override { return IsWindowVisible(handle()) != FALSE; }
    void closeWindow() override { SendMessageW(handle(), WM_CLOSE, 0, 0); }
    void paintNow() override;
    // The window with its frame is centred on the work area of the monitor it is on.
    void centre() override;
    // Tab follows the controls' order among the form's children, which is set here.
    void chainTabStops(std::span<TButton* const> buttons) override;
    // The face is chosen as each paint asks for it.
    void chooseFaces() override {}

    // The message loop's look at a message before it is dispatched, for this form and its
    // controls: the user's input that the form drops, the dialog keys (Tab among the controls,
    // Space on a button, Escape), and Ctrl+Q. True when the message was taken.
    bool takeMessage(MSG& message);

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The system's button face while it keeps every fixed text colour readable, else the design's.
    HBRUSH face();

    TForm& form_;
    FontHandle font_;
    WindowHandle window_;
    HWND firstTabStop_ = nullptr;
    BrushHandle designFaceBrush_;
};

class TLabel::Native : public TLabel::Window {
public:
    Native(TForm& owner, const LabelProperties& properties);

    HWND handle() const { return window_.get(); }
    // The text colour that the label's font fixes; nothing for the system's window text.
    const std::optional<Rgb>& textColour() const { return textColour_; }

    void showCaption(std::string_view caption) override;

private:
    FontHandle ownFont_;
    WindowHandle window_;
    std::optional<Rgb> textColour_;
};

class TButton::Native : public TButton::Window {
public:
    Native(TButton& button, TForm& owner, const ButtonProperties& properties);

    HWND handle() const { return window_.get(); }
    TButton& button() const { return button_; }

    void showCaption(std::string_view caption) override { SetWindowTextW(handle(), win32::shownWide(caption).c_str()); }
    bool clickable() const override { return IsWindowEnabled(handle()) != FALSE; }
    void setClickable(bool clickable) override { EnableWindow(handle(), clickable ? TRUE : FALSE); }

private:
    TButton& button_;
    FontHandle ownFont_;
    WindowHandle window_;
};

}  // namespace ugf2sgf::toolkit
