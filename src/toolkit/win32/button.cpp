#include "toolkit/button.h"

#include <stdexcept>

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/win32/native.h"
#include "platform/win32/wide_text.h"

namespace ugf2sgf::toolkit {

TButton::TButton(TForm& owner, const ButtonProperties& properties)
    : application_(owner.application()), native_(std::make_unique<Native>(*this, owner, properties))
{
    setCaption(std::string(properties.caption));
    owner.native().addTabStop(properties.tabOrder, native_->handle());
}

TButton::~TButton() = default;

void TButton::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    SetWindowTextW(native_->handle(), win32::shownWide(caption_).c_str());
}

bool TButton::enabled() const
{
    return IsWindowEnabled(native_->handle()) != FALSE;
}

void TButton::setEnabled(bool enabled)
{
    EnableWindow(native_->handle(), enabled ? TRUE : FALSE);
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
        owner.native().keepReadable(properties.font);
    }
    SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

}  // namespace ugf2sgf::toolkit
