#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ugf2sgf::platform {

struct FileRead;

// The bytes of a regular file, read once: a large file is mapped into memory, so that its bytes
// are read where the system already keeps them instead of being copied into fresh memory; a small
// one is read into a buffer of its own. The bytes stay valid while the object lives.
//
// Where another program shortens a file while it is mapped, a page past the file's new end would
// stop this program with a bus error. Such pages read as zeros instead, and shrankWhileRead()
// tells that the bytes are not the file's.
class FileContent {
public:
    FileContent() = default;
    FileContent(FileContent&& other) noexcept;
    FileContent& operator=(FileContent&& other) noexcept;
    FileContent(const FileContent&) = delete;
    FileContent& operator=(const FileContent&) = delete;
    ~FileContent();

    std::string_view bytes() const noexcept { return bytes_; }

    // True when the file became shorter than its bytes while they were mapped.
    bool shrankWhileRead() const noexcept;

private:
    friend FileRead readWholeFile(const std::string& path, std::size_t sizeLimit);
    void release() noexcept;

    std::string_view bytes_;
    std::unique_ptr<char[]> buffer_;  // a file read into memory
    void* mapping_ = nullptr;         // or mapped there, and watched
    std::size_t mappingLength_ = 0;
    std::size_t watchSlot_ = 0;
};

enum class ReadOutcome { read, cannotOpen, tooLarge };

struct FileRead {
    ReadOutcome outcome;
    FileContent content;
};

// Reads a regular file whole, in one pass. Anything that is not a regular file (a folder, a
// FIFO, a device) cannot be opened; a file of more than sizeLimit bytes is not read at all. A file
// that shrinks while it is read gives the bytes it still has.
FileRead readWholeFile(const std::string& path, std::size_t sizeLimit);

}  // namespace ugf2sgf::platform
