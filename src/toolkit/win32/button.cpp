#include "toolkit/button.h"

#include <stdexcept>

#include "toolkit/win32/native.h"
#include "platform/win32/wide_text.h"

namespace ugf2sgf::toolkit {

std::unique_ptr<TButton::Window> makeButtonWindow(TButton& button, TForm& owner, const ButtonProperties& properties)
{
    return std::make_unique<TButton::Native>(button, owner, properties);
}

TButton::Native::Native(TButton& button, TForm& owner, const ButtonProperties& properties) : button_(button)
{
    const DesignScale scale = owner.scale();
    const ControlBounds& bounds = properties.bounds;
    window_.reset(CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                  scale(bounds.left), scale(bounds.top), scale(bounds.width), scale(bounds.height),
                                  owner.native().handle(), nullptr, GetModuleHandleW(nullptr), nullptr));
    if (!window_) {
        throw std::runtime_error("Cannot create a button");
    }
    // The form finds the button of a click here.
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    HFONT font = owner.native().font();
    if (!properties.parentFont) {
        ownFont_ = makeFont(properties.font, scale);
        font = ownFont_.get();
    }
    SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

}  // namespace ugf2sgf::toolkit
