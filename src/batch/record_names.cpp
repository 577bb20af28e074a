#include "batch/record_names.h"

#include <algorithm>

#include "platform/folder_separator.h"

namespace ugf2sgf {

std::string outputFileNameFor(std::string_view inputName)
{
    std::string fileName(inputName.substr(0, inputName.size() - std::min<std::size_t>(3, inputName.size())));
    fileName += "sgf";
    return fileName;
}

std::string outputNameFor(std::string_view inputName)
{
    std::string outputName = ".";
    outputName += platform::folderSeparator;
    outputName += outputFolderName;
    outputName += platform::folderSeparator;
    outputName += outputFileNameFor(inputName);
    return outputName;
}

std::string pathInFolder(std::string_view folder, std::string_view name)
{
    if (folder.empty() || folder == ".") {
        return std::string(name);
    }
    std::string path(folder);
    if (!platform::isFolderSeparator(path.back())) {
        path += platform::folderSeparator;
    }
    path += name;
    return path;
}

}  // namespace ugf2sgf
