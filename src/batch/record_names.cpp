#include "batch/record_names.h"

#include <algorithm>

namespace ugf2sgf {

std::string outputNameFor(std::string_view inputName)
{
    std::string outputName(outputFolder);
    outputName += '/';
    outputName += inputName.substr(0, inputName.size() - std::min<std::size_t>(3, inputName.size()));
    outputName += "sgf";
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
