#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace ugf2sgf::testing {

// A fresh, empty folder for one test, made the working directory while the object lives;
// the previous working directory is restored and the folder removed afterwards.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Writes bytes to a file relative to the working directory, replacing it.
void writeFile(const std::filesystem::path& file, std::string_view bytes);

// The whole content of a file, byte for byte.
std::string readFile(const std::filesystem::path& file);

// Every regular file below the folder with its content, by its path relative to the folder.
std::map<std::string, std::string> filesBelow(const std::filesystem::path& folder);

}  // namespace ugf2sgf::testing
