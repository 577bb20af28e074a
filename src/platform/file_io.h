#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <optional>

// Whole-file writes and folder creation; platform/file_content.h reads.
namespace ugf2sgf::platform {

enum class WriteOutcome { written, cannotCreate, shortWrite };

// A file being written in pieces to replace path. It is made beside its final name and takes that
// name only in commit(); until then the old file at path is untouched, and one destroyed before
// its commit leaves nothing behind.
class NewFile {
public:
    // Starts the file, or returns nothing when it cannot be created (a read-only old file, a
    // folder in the way, no folder, no permission).
    static std::optional<NewFile> create(const std::string& path);

    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&&) = delete;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Appends bytes; false when not all of them could be written (a full disk).
    bool write(std::string_view bytes);

    // Closes the file and gives it its name, replacing the old file.
    WriteOutcome commit();

private:
    NewFile(int fd, std::string temporaryPath, std::string path);
    int fd_;
    std::string temporaryPath_;
    std::string path_;
    bool failed_ = false;
};

// Replaces the file's content with bytes, or leaves the old file exactly as it was: the bytes go
// to a temporary file beside it, which is renamed over the name only once it is whole. An
// existing file that no one may write (no write permission bit) is read-only and not replaced.
WriteOutcome replaceFile(const std::string& path, std::string_view bytes);

// True when path names a folder, following symbolic links.
bool folderExists(const std::string& path);

// Makes the folder; whether it worked shows when a file is first written into it.
void createFolder(const std::string& path);

}  // namespace ugf2sgf::platform
