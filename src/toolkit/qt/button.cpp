#include "toolkit/button.h"

#include "toolkit/application.h"
#include "toolkit/form.h"
#include "toolkit/qt/look.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/qt_text.h"

namespace ugf2sgf::toolkit {

TButton::TButton(TForm& owner, const ButtonProperties& properties)
    : application_(owner.application()), native_(std::make_unique<Native>(&owner.native()))
{
    const DesignScale scale = owner.scale();
    const ControlBounds& bounds = properties.bounds;
    native_->setGeometry(scale(bounds.left), scale(bounds.top), scale(bounds.width), scale(bounds.height));
    if (!properties.parentFont) {
        applyFont(*native_, properties.font, QPalette::ButtonText, scale);
        owner.native().keepReadable(properties.font);
    }
    setCaption(std::string(properties.caption));
    owner.native().addTabStop(properties.tabOrder, *native_);
    QObject::connect(native_.get(), &QPushButton::clicked, native_.get(), [this] { click(); });
}

TButton::~TButton() = default;

void TButton::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    native_->setText(qtText(caption_));
}

bool TButton::enabled() const
{
    return native_->isEnabled();
}

void TButton::setEnabled(bool enabled)
{
    native_->setEnabled(enabled);
}

}  // namespace ugf2sgf::toolkit
