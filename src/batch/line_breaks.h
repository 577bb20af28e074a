#pragma once

#include <string>

namespace ugf2sgf {

// The record text as the buffer holds it after a load: cut at its first zero byte, and every
// line break made CR LF. A lone CR or a lone LF becomes CR LF (LF CR is two line breaks); a code
// page 932 lead byte and the byte after it are kept together, so that second byte is never a
// line break. A text that needs no change is returned as it came, without a copy.
std::string withCrLfLineBreaks(std::string text);

}  // namespace ugf2sgf
