#include "toolkit/form.h"

#include "toolkit/application.h"

namespace ugf2sgf::toolkit {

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

}  // namespace ugf2sgf::toolkit
