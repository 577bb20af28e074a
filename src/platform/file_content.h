#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace ugf2sgf::platform {

struct FileRead;
class Folder;

// The bytes of a regular file, read once with plain reads into memory of their own that is not
// cleared first. On POSIX, a file that another program shortens while it is read gives the bytes
// it still had; one that grows gives the bytes it had when it was opened. On Windows no other
// program may write the file while it is open, and one read short of its size cannot be opened.
// Behind the bytes there may be room, not cleared either, for a text made from them to grow into
// where they are.
class FileContent {
public:
    std::string_view bytes() const noexcept { return {bytes_.get(), size_}; }
    // The bytes and the room behind them.
    std::span<char> room() noexcept { return {bytes_.get(), roomSize_}; }

private:
    // The read of the file `name` inside the open folder, behind readWholeFile below.
    friend FileRead readWholeFileIn(const Folder& folder, const std::string& name, std::size_t sizeLimit,
                                    std::size_t roomLimit);

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t roomSize_ = 0;
};

enum class ReadOutcome { read, cannotOpen, tooLarge };

struct FileRead {
    ReadOutcome outcome;
    FileContent content;
    std::error_code error;  // why it could not be opened or read, as the system said
};

// Reads the regular file `name` inside the open folder whole, in one pass, however deep the
// folder lies. Anything that is not a regular file (a folder, a FIFO, a device) cannot be opened;
// a file of more than sizeLimit bytes is not read at all.
// The memory has room for twice the file's bytes, but for no more than roomLimit bytes (and never
// for fewer than the file's): the room past the bytes is not touched here, and what is never
// written takes no memory. Running out of memory throws std::bad_alloc.
FileRead readWholeFile(const Folder& folder, const std::string& name, std::size_t sizeLimit,
                       std::size_t roomLimit = 0);

}  // namespace ugf2sgf::platform
