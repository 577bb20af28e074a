#pragma once

#include <string>
#include <string_view>

#include "batch/failures.h"

namespace ugf2sgf {

// The system's reason for a record's failure, one line in the user's language, or "" when it
// carries none. An output that cannot be made for want of its SGF folder says what stands in the
// folder's way, named from recordFolder: a link (never followed) or something that is not a
// folder. The runner prints it under the failure's line; the window shows it under the message.
std::string failureReason(const Exception& failure, std::string_view recordFolder);

}  // namespace ugf2sgf
