#include "platform/file_content.h"

#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>

namespace ugf2sgf::platform {
namespace {

// From this size on a file's bytes go into pages of their own. Fresh memory costs a page fault
// for every 4 KiB on its first touch, and on a virtual machine such a fault costs more than
// reading the page: for a record of 100 MB, more than the whole conversion. In huge pages, made
// present in one call before the read, the same memory takes a five-hundredth of the faults: the
// read and the first pass over the bytes took 27 ms of processor time where a mapping of the file
// took 60 ms and 4 KiB pages 540 ms.
constexpr std::size_t smallestLargeFile = std::size_t{64} * 1024;
constexpr std::size_t hugePageSize = std::size_t{2} * 1024 * 1024;

std::size_t roundedUp(std::size_t size, std::size_t unit)
{
    return (size + unit - 1) / unit * unit;
}

// Pages for length bytes, aligned to a huge page so that the system can use huge pages for them
// (the advice is a hint: without huge pages they are ordinary pages).
char* takePages(std::size_t length)
{
    void* area = ::mmap(nullptr, length + hugePageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto areaStart = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t start = roundedUp(areaStart, hugePageSize);
    if (start > areaStart) {
        ::munmap(area, start - areaStart);
    }
    ::munmap(reinterpret_cast<void*>(start + length), areaStart + hugePageSize - start);
    auto* pages = reinterpret_cast<char*>(start);
    ::madvise(pages, length, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    ::madvise(pages, length, MADV_POPULATE_WRITE);
#endif
    return pages;
}

}  // namespace

void ReleasePages::operator()(char* pages) const noexcept
{
    ::munmap(pages, length);
}

FileRead readWholeFile(const std::string& path, std::size_t sizeLimit)
{
    // O_NONBLOCK: a FIFO put in a record's place must not hang the batch on its open.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {ReadOutcome::cannotOpen, {}};
    }
    const auto fileSize = static_cast<std::size_t>(status.st_size);
    if (fileSize > sizeLimit) {
        return {ReadOutcome::tooLarge, {}};
    }

    FileRead read{ReadOutcome::read, {}};
    FileContent& content = read.content;
    char* bytes = nullptr;
    if (fileSize >= smallestLargeFile) {
        const std::size_t length = roundedUp(fileSize, hugePageSize);
        content.pages_ = std::unique_ptr<char, ReleasePages>(takePages(length), ReleasePages{length});
        bytes = content.pages_.get();
    } else {
        content.heapBytes_ = std::make_unique_for_overwrite<char[]>(fileSize);
        bytes = content.heapBytes_.get();
    }
    std::size_t filled = 0;
    while (filled < fileSize) {
        const ssize_t got = ::read(file.get(), bytes + filled, fileSize - filled);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {ReadOutcome::cannotOpen, {}};
        }
        if (got == 0) {
            break;  // the file shrank since fstat: keep what is there
        }
        filled += static_cast<std::size_t>(got);
    }
    content.bytes_ = std::string_view(bytes, filled);
    return read;
}

}  // namespace ugf2sgf::platform
