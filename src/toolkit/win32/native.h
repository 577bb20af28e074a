#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "toolkit/button.h"
#include "toolkit/design_scale.h"
#include "toolkit/font.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

// After the toolkit's headers: Windows' headers define the charsets' names as macros.
#include <windows.h>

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

// The description's font at this screen's scale; a name the system lacks is left to its font
// mapper, which picks the closest face of the charset.
FontHandle makeFont(const FontProperties& font, DesignScale scale);

// The screen's pixels per inch, which the design pixels are scaled to.
int screenPixelsPerInch();

// The cursor that TScreen sets over every window of the program, or null while none is set.
HCURSOR cursorOverride();

class TForm::Native {
public:
    Native(TForm& form, const FormProperties& properties);

    HWND handle() const { return window_.get(); }
    // The form's font, which the controls without a font of their own take.
    HFONT font() const { return font_.get(); }

    // Controls that take the keyboard focus, in the order of their TabOrder.
    void addTabStop(int tabOrder, HWND control);

    // A text colour that the form or one of its controls fixes. While the system's button face
    // gives such a colour less than leastTextContrast, the form and its labels are drawn on the
    // design's light face instead. A system colour needs nothing.
    void keepReadable(const FontProperties& font);

    void show();

    // The message loop's look at a message before it is dispatched, for this form and its
    // controls: the user's input that the form drops, the dialog keys (Tab among the controls,
    // Space on a button, Escape), and Ctrl+Q. True when the message was taken.
    bool takeMessage(MSG& message);

private:
    struct TabStop {
        int tabOrder;
        HWND control;
    };

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HBRUSH face();
    void centreOnWorkArea();
    void chainTabStops();

    TForm& form_;
    TPosition position_;
    FontHandle font_;
    WindowHandle window_;
    std::vector<TabStop> tabStops_;
    std::vector<Rgb> fixedTextColours_;
    BrushHandle designFaceBrush_;
    bool shownBefore_ = false;
};

class TLabel::Native {
public:
    Native(TForm& owner, const LabelProperties& properties);

    HWND handle() const { return window_.get(); }
    // The text colour that the label's font fixes; nothing for the system's window text.
    const std::optional<Rgb>& textColour() const { return textColour_; }

    // Shows the text; with AutoSize the label then takes the size of its text, its left and top
    // edges fixed.
    void setText(const std::string& text, bool autoSize);

private:
    FontHandle ownFont_;
    WindowHandle window_;
    std::optional<Rgb> textColour_;
};

class TButton::Native {
public:
    Native(TButton& button, TForm& owner, const ButtonProperties& properties);

    HWND handle() const { return window_.get(); }
    TButton& button() const { return button_; }

private:
    TButton& button_;
    FontHandle ownFont_;
    WindowHandle window_;
};

}  // namespace ugf2sgf::toolkit
