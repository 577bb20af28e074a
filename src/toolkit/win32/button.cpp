/*
 * Makes a button as a Win32 push-button child of its form's window.
 */
#include "toolkit/button.h"

#include "toolkit/win32/native.h"
#include "platform/win32/wide_text.h"

namespace ugf2sgf::toolkit {

std::unique_ptr<TButton::Window> makeButtonWindow(TButton& button, TForm& owner, const ButtonProperties& properties)
{
    return std::make_unique<TButton::Native>(button, owner, properties);
}

// ownFont_ comes before window_, so it exists when makeControl fills it and is destroyed after the
// control. Passing this as the window data leads the form's click handling to button_.
TButton::Native::Native(TButton& button, TForm& owner, const ButtonProperties& properties)
    : button_(button),
      window_(makeControl(owner, L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, properties.bounds,
                          properties.parentFont ? nullptr : &properties.font, ownFont_, this, "Cannot create a button"))
{
}

}  // namespace ugf2sgf::toolkit
