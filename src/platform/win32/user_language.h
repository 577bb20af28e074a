#pragma once

#include <windows.h>

namespace ugf2sgf::platform {

// The language of the programs' texts as useMessageCatalogue chose it, for the system's own
// messages: Japanese where it chose Japanese, else 0 (the system's choice for the user).
LANGID userLanguageId();

}  // namespace ugf2sgf::platform
