#pragma once

#include <windows.h>

#include <string>

// The temporary files of saves under way, which the console's Ctrl+C, Ctrl+Break and close
// remove before the process ends (temporary_name.h keeps the table).
namespace ugf2sgf::platform {

// A temporary file is removed through its handle while it is open (TemporaryName::make records
// it): the system refuses to delete by name a file that is open without delete sharing.
// Before the handle closes: from then on the file is removed by its name.
void letGoOfOpenTemporary(const std::string& path);

}  // namespace ugf2sgf::platform
