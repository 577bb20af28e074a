/*
 * Makes the Qt label behind a TLabel as a child of the form's native widget, then sizes it to its
 * caption.
 */
#include "toolkit/label.h"

#include "toolkit/qt/look.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/qt_text.h"

namespace ugf2sgf::toolkit {

std::unique_ptr<TLabel::Window> makeLabelWindow(TForm& owner, const LabelProperties& properties)
{
    return std::make_unique<TLabel::Native>(owner, properties);
}

TLabel::Native::Native(TForm& owner, const LabelProperties& properties) : QLabel(&owner.native())
{
    const DesignScale scale = owner.scale();
    const ControlBounds& bounds = properties.bounds;
    setGeometry(scale(bounds.left), scale(bounds.top), scale(bounds.width), scale(bounds.height));
    // Plain text means a caption is never read as rich-text markup.
    setTextFormat(Qt::PlainText);
    if (!properties.parentFont) {
        // Otherwise the label takes the form's font and palette.
        applyFont(*this, properties.font, QPalette::WindowText, scale);
    }
}

void TLabel::Native::showCaption(std::string_view caption)
{
    setText(qtText(caption));
    // resize keeps the position set earlier, so the left and top edges stay fixed while the size
    // follows the text.
    resize(sizeHint());
}

}  // namespace ugf2sgf::toolkit
