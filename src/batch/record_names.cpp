/*
 * Derives the names a record goes by: its output file's name, that name inside ./SGF, and a path
 * joined from a folder and a name.
 */
#include "batch/record_names.h"

#include <algorithm>

namespace ugf2sgf {

std::string outputFileNameFor(std::string_view inputName)
{
    // A name shorter than three bytes is cut to nothing: "ab" gives "sgf".
    std::string fileName(inputName.substr(0, inputName.size() - std::min<std::size_t>(3, inputName.size())));
    fileName += "sgf";
    return fileName;
}

std::string outputNameFor(std::string_view inputName)
{
    std::string outputName(outputFolder);
    outputName += '/';
    outputName += outputFileNameFor(inputName);
    return outputName;
}

std::string pathInFolder(std::string_view folder, std::string_view name)
{
    if (folder.empty() || folder == ".") {
        return std::string(name);
    }
    std::string path(folder);
    if (!path.ends_with('/')) {
        path += '/';
    }
    path += name;
    return path;
}

}  // namespace ugf2sgf
