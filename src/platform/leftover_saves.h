#pragma once

#include <functional>
#include <string_view>

// What a save ended by SIGKILL (or a power cut) can leave: its file under a hidden name
// ".NAME.ugf2sgf-XXXXXX.tmp" beside its output NAME (see file_io.h). A file of any other name is
// never removed: other programs' temporary files (rsync's ".NAME.XXXXXX") and the user's stay.
namespace ugf2sgf::platform {

class Folder;

// Removes from the folder each file left under a save's hidden name whose NAME isOutput says is
// an output of this run: only a regular file (not a link) of the process's own user that no
// live save holds. Every save holds its hidden name locked for as long as it lives, so the files
// of a run still at work, in this process or another, are left alone. Anything else is passed over
// quietly: a file that cannot be opened, locked or removed stays.
void removeLeftoverSaves(const Folder& folder, const std::function<bool(std::string_view name)>& isOutput);

}  // namespace ugf2sgf::platform
