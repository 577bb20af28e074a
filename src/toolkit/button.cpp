#include "toolkit/button.h"

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/qt_text.h"

namespace ugf2sgf::toolkit {

TButton::TButton(TForm& owner, const ButtonProperties& properties)
    : QPushButton(&owner), application_(owner.application()), tabOrder_(properties.tabOrder)
{
    const DesignScale scale = owner.scale();
    const ControlBounds& bounds = properties.bounds;
    setGeometry(scale(bounds.left), scale(bounds.top), scale(bounds.width), scale(bounds.height));
    if (!properties.parentFont) {
        applyFont(*this, properties.font, QPalette::ButtonText, scale);
        owner.keepReadable(properties.font);
    }
    setCaption(std::string(properties.caption));
    owner.addTabStop(tabOrder_, *this);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick_) {
            application_.dispatchEvent([this] { onClick_(this); });
        }
    });
}

void TButton::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    setText(qtText(caption_));
}

void TButton::setOnClick(TNotifyEvent handler)
{
    onClick_ = std::move(handler);
}

}  // namespace ugf2sgf::toolkit
