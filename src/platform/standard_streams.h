#pragma once

#include <ostream>

// Standard output and standard error for text in UTF-8.
namespace ugf2sgf::platform {

// Bytes written to a pipe or a file arrive as they are, on every system. On a Windows console,
// which takes characters rather than bytes, the UTF-8 text is shown as its characters. Standard
// error is flushed after every output operation, as std::cerr is.
std::ostream& standardOutput();
std::ostream& standardError();

// A write to a pipe whose reader has gone fails as one to a full disk does, and the stream that
// made it reports it, instead of the process being ended by SIGPIPE. Called first by each
// program that writes to standard output.
void failWritesToClosedPipes();

}  // namespace ugf2sgf::platform
