#include "toolkit/label.h"

#include "toolkit/form.h"
#include "toolkit/qt_text.h"

namespace ugf2sgf::toolkit {

TLabel::TLabel(TForm& owner, const LabelProperties& properties)
    : QLabel(&owner), tag_(properties.tag), autoSize_(properties.autoSize)
{
    const DesignScale scale = owner.scale();
    const ControlBounds& bounds = properties.bounds;
    setGeometry(scale(bounds.left), scale(bounds.top), scale(bounds.width), scale(bounds.height));
    // Captions are plain text: no markup, no accelerator.
    setTextFormat(Qt::PlainText);
    if (!properties.parentFont) {
        applyFont(*this, properties.font, QPalette::WindowText, scale);
        owner.keepReadable(properties.font);
    }
    setCaption(std::string(properties.caption));
}

void TLabel::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    setText(qtText(caption_));
    if (autoSize_) {
        resize(sizeHint());
    }
}

}  // namespace ugf2sgf::toolkit
