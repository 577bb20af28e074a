#include "toolkit/label.h"

#include <QString>

#include "toolkit/form.h"

namespace ugf2sgf::toolkit {

TLabel::TLabel(TForm& owner, const LabelProperties& properties)
    : QLabel(&owner), tag_(properties.tag), autoSize_(properties.autoSize)
{
    const DesignScale scale = owner.Scale();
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
    setText(QString::fromUtf8(caption_.data(), static_cast<qsizetype>(caption_.size())));
    if (autoSize_) {
        resize(sizeHint());
    }
}

}  // namespace ugf2sgf::toolkit
