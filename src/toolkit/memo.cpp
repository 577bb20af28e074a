#include "toolkit/memo.h"

namespace ugf2sgf::toolkit {

TMemo::TMemo(TForm& /*owner*/, const MemoProperties& properties)
{
    // Each stored line ends in CR LF, as in the text of a Windows memo.
    for (const std::string_view line : properties.lines) {
        text_.append(line).append("\r\n");
    }
}

}  // namespace ugf2sgf::toolkit
