#include "toolkit/label.h"

#include "toolkit/form.h"
#include "toolkit/qt/look.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/qt_text.h"

namespace ugf2sgf::toolkit {

TLabel::TLabel(TForm& owner, const LabelProperties& properties)
    : autoSize_(properties.autoSize), native_(std::make_unique<Native>(&owner.native()))
{
    const DesignScale scale = owner.scale();
    const ControlBounds& bounds = properties.bounds;
    native_->setGeometry(scale(bounds.left), scale(bounds.top), scale(bounds.width), scale(bounds.height));
    native_->setTextFormat(Qt::PlainText);
    if (!properties.parentFont) {
        applyFont(*native_, properties.font, QPalette::WindowText, scale);
        owner.native().keepReadable(properties.font);
    }
    setCaption(std::string(properties.caption));
}

TLabel::~TLabel() = default;

void TLabel::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    native_->setText(qtText(caption_));
    if (autoSize_) {
        native_->resize(native_->sizeHint());
    }
}

}  // namespace ugf2sgf::toolkit
