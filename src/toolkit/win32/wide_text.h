#pragma once

#include <string>
#include <string_view>

namespace ugf2sgf::toolkit {

// The toolkit's texts are UTF-8; the Win32 API's are UTF-16. A byte that is not UTF-8 becomes
// U+FFFD, as the system's conversion makes it.
std::wstring wideText(std::string_view text);
std::string utf8Text(std::wstring_view text);

}  // namespace ugf2sgf::toolkit
