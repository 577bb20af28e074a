#pragma once

// How the system's paths join a folder and a name.
namespace ugf2sgf::platform {

// The character put between a folder and a name: '/' on POSIX, '\' on Windows. The paths the
// batch makes and shows, output names such as ".\SGF\game.sgf" among them, are joined with it.
extern const char folderSeparator;

// True for a character that ends a folder in a path: the separator, and on Windows '/' too.
bool isFolderSeparator(char character);

}  // namespace ugf2sgf::platform
