#include "toolkit/button.h"

#include <utility>

#include "toolkit/application.h"

namespace ugf2sgf::toolkit {

void TButton::setOnClick(TNotifyEvent handler)
{
    onClick_ = std::move(handler);
}

void TButton::click()
{
    if (onClick_) {
        application_.dispatchEvent([this] { onClick_(this); });
    }
}

}  // namespace ugf2sgf::toolkit
