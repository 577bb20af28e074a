/*
 * Builds a label's back-end control and keeps its caption, passing each new caption on to the
 * control.
 */
#include "toolkit/label.h"

#include "toolkit/back_end.h"
#include "toolkit/form.h"

namespace ugf2sgf::toolkit {

TLabel::TLabel(TForm& owner, const LabelProperties& properties)
    : window_(makeLabelWindow(owner, properties))
{
    // A label with parentFont draws in the form's font, whose colour the form has already
    // recorded.
    if (!properties.parentFont) {
        owner.keepReadable(properties.font);
    }
    setCaption(std::string(properties.caption));
}

TLabel::~TLabel() = default;

void TLabel::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    window_->showCaption(caption_);
}

}  // namespace ugf2sgf::toolkit
