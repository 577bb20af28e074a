#pragma once

#include <string>
#include <string_view>

// Paths as the Win32 calls give and take them.
namespace ugf2sgf::win32 {

// The path of the name inside the folder at folderPath: joined by the system's separator, unless
// the folder's path already ends in one ("C:\").
std::string pathInside(std::string folderPath, std::string_view name);

// The whole path that the system makes of path, relative to the working folder or to a drive's
// (GetFullPathNameW); empty when it cannot.
std::wstring fullPath(const wchar_t* path);

// The folder that holds the program's own file, without a separator at its end ("C:" for a
// program in a drive's root); empty when the system cannot tell it.
std::wstring programFolder();

}  // namespace ugf2sgf::win32
