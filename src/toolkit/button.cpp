/*
 * The back end's control is made first, since everything after it works through window_. Then a
 * font of the button's own is kept readable on the form, the caption is shown and the button joins
 * the form's tab order.
 */
#include "toolkit/button.h"

#include <utility>

#include "toolkit/application.h"
#include "toolkit/back_end.h"
#include "toolkit/form.h"

namespace ugf2sgf::toolkit {

TButton::TButton(TForm& owner, const ButtonProperties& properties)
    : application_(owner.application()), window_(makeButtonWindow(*this, owner, properties))
{
    if (!properties.parentFont) {
        owner.keepReadable(properties.font);
    }
    setCaption(std::string(properties.caption));
    owner.addTabStop(properties.tabOrder, *this);
}

TButton::~TButton() = default;

void TButton::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    window_->showCaption(caption_);
}

void TButton::setOnClick(TNotifyEvent handler)
{
    onClick_ = std::move(handler);
}

void TButton::click()
{
    // With no handler set, a click does nothing and nothing is dispatched.
    if (onClick_) {
        application_.dispatchEvent([this] { onClick_(this); });
    }
}

}  // namespace ugf2sgf::toolkit
