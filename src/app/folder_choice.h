#pragma once

#include <optional>
#include <string>

#include "app/command_line.h"
#include "toolkit/application.h"

namespace ugf2sgf {

// Asks for the folder of the records in the desktop's folder chooser (the platform's own where it
// has one), starting in the working folder. Returns the folder as the file system names it, or
// nothing when the chooser is cancelled.
std::optional<std::string> chooseRecordsFolder();

// The window program once Qt and its application are made: the folder asked for first when the call
// gives no path and wants it, or was started in the program's own folder where there are no
// records, then the program over the call's folder or records. Cancelling the
// chooser ends it with 0 before any window is made; paths that inputsOf refuses end it with 2.
int runWindowCall(toolkit::TApplication& application, const WindowCall& call);

}  // namespace ugf2sgf
