/*
 * Carries out the portable side of TForm: it builds the back end's window through makeFormWindow,
 * keeps the caption, tab stops, drop handler and fixed text colours, and answers the calls the
 * window makes back. The back end calls showing, closing, takesInput and dropFiles. BusySpan
 * brackets a busy handler in busyInput_, and takesInput asks busyInput_ whether to drop each
 * input. keepReadable collects fixed text colours and has the window choose its faces again, which
 * it does through readableOn.
 */
#include "toolkit/form.h"

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/back_end.h"
#include "toolkit/readable_faces.h"

namespace ugf2sgf::toolkit {

// Members initialise in declaration order, so scale_ is set before makeFormWindow runs, and the
// window it builds may read form.scale().
TForm::TForm(TApplication& application, const FormProperties& properties)
    : application_(application),
      scale_(screenPixelsPerInch(), properties.pixelsPerInch),
      position_(properties.position),
      window_(makeFormWindow(*this, properties))
{
    // This runs in the body because keepReadable calls window_->chooseFaces, so window_ must exist
    // first.
    keepReadable(properties.font);
    setCaption(std::string(properties.caption));
}

TForm::~TForm()
{
    // The components' controls are children of the window: each goes before the window would
    // take it along.
    while (!components_.empty()) {
        components_.pop_back();
    }
}

void TForm::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    window_->setTitle(caption_);
}

void TForm::adopt(std::unique_ptr<TObject> component)
{
    components_.push_back(std::move(component));
}

TForm::BusySpan::BusySpan(TForm& form) : form_(form)
{
    form_.busyInput_.begin();
}

TForm::BusySpan::~BusySpan()
{
    form_.busyInput_.end(BusyInput::Clock::now());
}

void TForm::setOnDropFiles(TDropFilesEvent handler)
{
    onDropFiles_ = std::move(handler);
    // An empty handler turns drops off, so the window refuses them rather than taking drops that
    // nothing handles.
    window_->takeDrops(static_cast<bool>(onDropFiles_));
}

void TForm::dropFiles(const std::vector<std::string>& paths, const UserInput& input)
{
    if (onDropFiles_ && takesInput(input)) {
        application_.dispatchEvent([&] { onDropFiles_(this, paths); });
    }
}

bool TForm::takesInput(const UserInput& input)
{
    return busyInput_.takes(input, BusyInput::Clock::now());
}

void TForm::showing()
{
    // The shownBefore_ guard means a form that is hidden and shown again keeps its place and
    // focus, and is not re-centred or re-chained.
    if (shownBefore_) {
        return;
    }
    shownBefore_ = true;
    std::vector<TButton*> buttons;
    // The multimap yields ascending TabOrder. For example, buttons added with orders 2, 0, 1 are
    // chained 0, 1, 2.
    for (const auto& [tabOrder, button] : tabStops_) {
        buttons.push_back(button);
    }
    window_->chainTabStops(buttons);
    if (position_ == poScreenCenter) {
        window_->centre();
    }
}

bool TForm::closing()
{
    // Any other form is allowed to close.
    if (application_.mainForm() != this) {
        return true;
    }
    // The window stays as it is; the loop ends when it takes the posted quit.
    postQuit();
    return false;
}

void TForm::addTabStop(int tabOrder, TButton& button)
{
    tabStops_.emplace(tabOrder, &button);
}

void TForm::keepReadable(const FontProperties& font)
{
    // A system colour has its top bit set, as clWindowText does, so it gives nothing and nothing
    // is recorded.
    if (const std::optional<Rgb> colour = fixedColour(font)) {
        fixedTextColours_.push_back(*colour);
        window_->chooseFaces();
    }
}

bool TForm::readableOn(std::initializer_list<Rgb> faces) const
{
    // Every fixed colour must reach leastTextContrast against every face. With no fixed colours,
    // all_of is true and the system faces are kept.
    return std::all_of(fixedTextColours_.begin(), fixedTextColours_.end(), [&](Rgb text) {
        return std::all_of(faces.begin(), faces.end(),
                           [&](Rgb face) { return contrastRatio(text, face) >= leastTextContrast; });
    });
}

}  // namespace ugf2sgf::toolkit
