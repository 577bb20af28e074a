#pragma once

#include <string>
#include <string_view>

// A record of a batch and the names it goes by: its path, and its output's name.
namespace ugf2sgf {

// Output files go to the folder SGF beside their records.
inline constexpr std::string_view outputFolderName = "SGF";
inline constexpr std::string_view outputFolder = "./SGF";

// One record of a batch: the folder that holds it, whose SGF folder takes its output, and its
// bare name as the scan found it.
struct BatchRecord {
    std::string folder;
    std::string name;
};

// The input name less its last three bytes + "sgf", the output's name inside the SGF folder:
// game.ugf gives game.sgf.
std::string outputFileNameFor(std::string_view inputName);

// "./SGF/" + the output's file name: game.ugf gives ./SGF/game.sgf. Output names, as the
// failures show them, are relative to the record's folder.
std::string outputNameFor(std::string_view inputName);

// A path inside a folder: folder/name, or name alone when the folder is "" or ".".
std::string pathInFolder(std::string_view folder, std::string_view name);

}  // namespace ugf2sgf
