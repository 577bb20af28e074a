#include "toolkit/memo.h"

#include <string>

#include "toolkit/form.h"

namespace ugf2sgf::toolkit {

TMemo::TMemo(TForm& owner, const MemoProperties& properties)
    : QObject(&owner), bounds_(properties.bounds), tabOrder_(properties.tabOrder)
{
    // Each stored line ends in CR LF, as in the text of a Windows memo.
    for (const std::string_view line : properties.lines) {
        text_.append(line).append("\r\n");
    }
}

void TMemo::Clear() noexcept
{
    text_.clear();
    text_.shrink_to_fit();
}

}  // namespace ugf2sgf::toolkit
