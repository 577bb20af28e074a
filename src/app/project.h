#pragma once

namespace ugf2sgf {

// The program: makes the main window, runs it until it is closed and returns the exit code,
// always 0. A failure while the window is made is shown in the error box. Needs Application.
int runProject();

}  // namespace ugf2sgf
