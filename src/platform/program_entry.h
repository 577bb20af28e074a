#pragma once

#include <span>
#include <string_view>

// The entry of a program that takes its start from the platform (ugf2sgf-cli): the platform's
// main (wmain on Windows, where the arguments come as UTF-16) calls programMain, which the
// program defines.
namespace ugf2sgf::platform {

// The program's own main: its arguments after its name, as UTF-8 on every system. Its result is
// the process's exit code.
int programMain(std::span<const std::string_view> arguments);

}  // namespace ugf2sgf::platform
