#pragma once

// A switch for the platform's own tests; the programs never set it.
namespace ugf2sgf::platform {

// On: NewFile acts as on a file system without unnamed files and writes a hidden named file.
void actAsWithoutUnnamedFiles(bool on);

}  // namespace ugf2sgf::platform
