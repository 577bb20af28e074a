#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace ugf2sgf::platform {

struct FileRead;

// Gives back the pages that hold a large file's bytes.
struct ReleasePages {
    std::size_t length = 0;
    void operator()(char* pages) const noexcept;
};

// The bytes of a regular file, read once into memory of their own: the heap for a small file,
// pages taken for the purpose for a large one. Nothing is cleared before the read, and a file
// that another program shortens while it is read gives the bytes it still had.
class FileContent {
public:
    std::string_view bytes() const noexcept { return bytes_; }

private:
    friend FileRead readWholeFile(const std::string& path, std::size_t sizeLimit);

    std::unique_ptr<char[]> heapBytes_;
    std::unique_ptr<char, ReleasePages> pages_;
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
