#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ugf2sgf::toolkit {

// The desktop's folder chooser (the platform's own where it has one), modal, under the caption
// (UTF-8), opened in startFolder. Returns the folder chosen as the file system names it, or
// nothing when the chooser is cancelled.
std::optional<std::string> chooseFolder(std::string_view caption, std::string_view startFolder);

}  // namespace ugf2sgf::toolkit
