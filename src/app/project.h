#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_run.h"
#include "toolkit/application.h"

namespace ugf2sgf {

// What the window shows of a failure, before the "." that the error box appends: the message of
// an Exception, EOutOfMemory's for memory that ran out, the what() of any other standard failure
// and "Unknown failure" for anything else. An EAbort is deliberately not shown.
std::optional<std::string> shownMessageOf(const std::exception_ptr& failure);

// The program: makes the main window in the application over the records of folder, whose button
// converts them with the options given, runs it until it is closed and returns the exit code,
// always 0. A failure while the window is made is shown in the error box; the program makes its
// application with shownMessageOf for the failures of the window's handlers.
int runProject(toolkit::TApplication& application, std::string folder = ".", BatchOptions options = {});

// The same program over the records given, each in its own folder.
int runProject(toolkit::TApplication& application, const std::vector<BatchRecord>& records, BatchOptions options = {});

}  // namespace ugf2sgf
