#pragma once

#include <windows.h>
#include <winternl.h>

#include <string_view>

// Files made, named and removed inside a folder held open as a handle, never by its path: a
// folder moved away and a link put in its place meanwhile changes nothing of what these reach.
// The calls are ntdll's, found at run time (the programs import only the Win32 DLLs).
namespace ugf2sgf::platform {

// Opens or makes the entry name inside folder, with the system's create disposition and options
// (FILE_CREATE, FILE_OPEN_REPARSE_POINT…). INVALID_HANDLE_VALUE with the reason as the last
// error when it fails.
HANDLE openInside(HANDLE folder, std::wstring_view name, ACCESS_MASK access, ULONG share, ULONG disposition,
                  ULONG options);

// Renames the open file to name inside folder, over a file of that name. False with the reason
// as the last error when it fails.
bool renameInside(HANDLE file, HANDLE folder, std::wstring_view name);

// Marks the open file (opened with DELETE access) for removal when its last handle closes.
bool removeWhenClosed(HANDLE file);

// A folder opened so: not entered through a link, a folder, and not itself a link.
bool isFolderAndNotLink(HANDLE folder);

}  // namespace ugf2sgf::platform
