#include "toolkit/form.h"

namespace ugf2sgf::toolkit {

void TForm::adopt(std::unique_ptr<TObject> component)
{
    components_.push_back(std::move(component));
}

}  // namespace ugf2sgf::toolkit
