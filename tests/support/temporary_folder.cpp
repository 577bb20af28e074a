#include "support/temporary_folder.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

// What the tests share on every system; the fresh folder itself is made and removed by the
// system's own calls (posix/ or win32/ beside this file).
namespace ugf2sgf::testing {

void writeFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!stream) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::map<std::string, std::string> filesBelow(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.emplace(std::filesystem::relative(entry.path(), folder).string(), readFile(entry.path()));
        }
    }
    return files;
}

}  // namespace ugf2sgf::testing
