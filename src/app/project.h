#pragma once

#include <string>

#include "batch/batch_run.h"

namespace ugf2sgf {

// The program: makes the main window over the records of folder, whose button converts them with
// the options given, runs it until it is closed and returns the exit code, always 0. A failure
// while the window is made is shown in the error box. Needs Application.
int runProject(std::string folder = ".", BatchOptions options = {});

}  // namespace ugf2sgf
