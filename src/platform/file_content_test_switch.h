#pragma once

#include <string>

// A hook for the tests; the programs never set it.
namespace ugf2sgf::platform {

// Called with the path of every file that readWholeFile maps, once it is mapped and before any
// of its bytes is touched, so that a test can shorten the file just then. nullptr: no hook.
void callAfterMappingAFile(void (*hook)(const std::string& path));

}  // namespace ugf2sgf::platform
