#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ugf2sgf::platform {

struct FileRead;
class MappedFile;

// Gives back the pages that hold a large file's bytes.
struct ReleasePages {
    std::size_t length = 0;
    void operator()(char* pages) const noexcept;
};

// The bytes of a regular file: a small file's read once into the heap, a large file's mapped
// read-only. A large file that another program shortens while its content is held does not end
// the program: what lies beyond its new end reads as zero bytes, and shrank() tells. Where a
// large file cannot be mapped and watched, its bytes are read into pages of their own; a file
// read, small or large, that is shortened while it is read gives the bytes it still had.
// The bytes may be read on several threads at once.
class FileContent {
public:
    FileContent();
    FileContent(FileContent&&) noexcept;
    FileContent& operator=(FileContent&&) noexcept;
    ~FileContent();

    std::string_view bytes() const noexcept { return bytes_; }

    // Whether the mapped file became shorter than these bytes since it was mapped: the bytes
    // beyond its new end are not the file's. Bytes that were read are a copy: never.
    bool shrank() const noexcept;

private:
    friend FileRead readWholeFile(const std::string& path, std::size_t sizeLimit);

    std::unique_ptr<char[]> heapBytes_;
    std::unique_ptr<char, ReleasePages> pages_;
    std::unique_ptr<MappedFile> mapping_;
    std::string_view bytes_;
};

enum class ReadOutcome { read, cannotOpen, tooLarge };

struct FileRead {
    ReadOutcome outcome;
    FileContent content;
};

// Reads a regular file whole, in one pass. Anything that is not a regular file (a folder, a
// FIFO, a device) cannot be opened; a file of more than sizeLimit bytes is not read at all.
// Running out of memory throws std::bad_alloc.
FileRead readWholeFile(const std::string& path, std::size_t sizeLimit);

}  // namespace ugf2sgf::platform
