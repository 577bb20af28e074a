#include "platform/file_content.h"

#include "platform/linux/file_descriptor.h"
#include "platform/linux/folder_native.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace ugf2sgf::platform {
namespace {

constexpr std::uintptr_t hugePageSize = std::uintptr_t{2} * 1024 * 1024;

// Fresh memory costs a page fault for every 4 KiB on its first touch, which on a virtual machine
// costs more than reading the page; the whole huge pages inside a large file's bytes are asked for
// as such (a hint: without huge pages at hand they stay ordinary pages). Without it, the 100 MB
// record of scripts/bench.sh takes 2.5 times the processor time and misses its target, 4 x cp.
void preferHugePages(char* bytes, std::size_t size)
{
    const auto start = (reinterpret_cast<std::uintptr_t>(bytes) + hugePageSize - 1) / hugePageSize * hugePageSize;
    const auto end = (reinterpret_cast<std::uintptr_t>(bytes) + size) / hugePageSize * hugePageSize;
    if (start < end) {
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    }
}

}  // namespace

FileRead readWholeFileIn(const Folder& folder, const std::string& name, std::size_t sizeLimit, std::size_t roomLimit)
{
    // O_NONBLOCK: a FIFO put in a record's place must not hang the batch on its open.
    const FileDescriptor file(::openat(descriptorOf(folder), name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0) {
        return {ReadOutcome::cannotOpen, {}, std::error_code(errno, std::system_category())};
    }
    if (!S_ISREG(status.st_mode)) {
        return {ReadOutcome::cannotOpen, {}, std::make_error_code(std::errc::invalid_argument)};
    }
    const auto fileSize = static_cast<std::size_t>(status.st_size);
    if (fileSize > sizeLimit) {
        return {ReadOutcome::tooLarge, {}, std::make_error_code(std::errc::file_too_large)};
    }

    FileRead read{ReadOutcome::read, {}, {}};
    FileContent& content = read.content;
    // Not cleared first: only the bytes that the reads fill are ever looked at. A block this large
    // is memory of its own, mapped by the allocator, whose pages take memory only once written.
    const std::size_t doubled = fileSize > roomLimit / 2 ? roomLimit : 2 * fileSize;
    content.roomSize_ = std::max(fileSize, doubled);
    content.bytes_ = std::make_unique_for_overwrite<char[]>(content.roomSize_);
    preferHugePages(content.bytes_.get(), content.roomSize_);
    while (content.size_ < fileSize) {
        const ssize_t got = ::read(file.get(), content.bytes_.get() + content.size_, fileSize - content.size_);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {ReadOutcome::cannotOpen, {}, std::error_code(errno, std::system_category())};
        }
        if (got == 0) {
            break;  // the file shrank since fstat: keep what is there
        }
        content.size_ += static_cast<std::size_t>(got);
    }
    return read;
}

}  // namespace ugf2sgf::platform
