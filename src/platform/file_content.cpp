#include "platform/file_content.h"

#include "platform/file_content_test_switch.h"
#include "platform/file_descriptor.h"
#include "platform/shrink_guard.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <new>
#include <optional>

namespace ugf2sgf::platform {
namespace {

// From this size on a file's bytes are mapped rather than read. Memory of its own for them would
// be fresh memory, which on a virtual machine costs more than reading the page for every 4 KiB
// on its first touch; in huge pages it needs free ones, and where the system had none at hand
// making 100 MB of them present took from 30 to over 100 ms, and a run on such a record two or
// three times as long as usual. A mapping takes the pages the system already holds for the file.
// Its speed follows theirs: a file the system holds in huge pages, as it does one just written,
// ran in four fifths of the time of a read, with no such outliers; one held half in 4 KiB pages
// in about six fifths, the first pass over those pages taking three times as long, which no
// advice changed. Made present in the mapping call, the pages take none of the system's own
// faults on the first pass, which took a few milliseconds off a run.
constexpr std::size_t smallestLargeFile = std::size_t{64} * 1024;
constexpr std::size_t hugePageSize = std::size_t{2} * 1024 * 1024;

std::size_t roundedUp(std::size_t size, std::size_t unit)
{
    return (size + unit - 1) / unit * unit;
}

std::atomic<void (*)(const std::string&)> afterMapping{nullptr};

// Pages for length bytes of a large file that is read rather than mapped, aligned to a huge page
// so that the system can use huge pages for them (the advice is a hint: without huge pages they
// are ordinary pages).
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

// A large file mapped read-only while the guard watches it; the file stays open to be asked its
// size.
class MappedFile {
public:
    // Maps the file's first length bytes and has the guard watch them; only where both are done
    // does it take the file over, and is it mapped().
    MappedFile(FileDescriptor& file, std::size_t length)
        : length_(length), start_(mappedBytes(file, length)), guardSlot_(guardMapping(start_, length)),
          file_(guardSlot_ ? file.release() : -1)
    {
        if (start_ && !guardSlot_) {
            ::munmap(const_cast<char*>(start_), length_);
        }
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile()
    {
        if (guardSlot_) {
            releaseShrinkGuard(*guardSlot_);
            ::munmap(const_cast<char*>(start_), length_);
        }
    }

    bool mapped() const noexcept { return guardSlot_.has_value(); }
    std::string_view bytes() const noexcept { return {start_, length_}; }

    // A page found beyond the end, or a file now shorter: the last page of a file cut within it
    // reads as zero bytes beyond its new end, and raises no fault.
    bool shrank() const noexcept
    {
        struct stat status {};
        return mappingShrank(*guardSlot_) || ::fstat(file_.get(), &status) != 0
            || static_cast<std::size_t>(status.st_size) < length_;
    }

private:
    static const char* mappedBytes(const FileDescriptor& file, std::size_t length)
    {
        void* start = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.get(), 0);
        return start == MAP_FAILED ? nullptr : static_cast<const char*>(start);
    }

    const std::size_t length_;
    const char* const start_;
    const std::optional<std::size_t> guardSlot_;
    const FileDescriptor file_;
};

FileContent::FileContent() = default;
FileContent::FileContent(FileContent&&) noexcept = default;
FileContent& FileContent::operator=(FileContent&&) noexcept = default;
FileContent::~FileContent() = default;

bool FileContent::shrank() const noexcept
{
    return mapping_ && mapping_->shrank();
}

void callAfterMappingAFile(void (*hook)(const std::string& path))
{
    afterMapping.store(hook);
}

void ReleasePages::operator()(char* pages) const noexcept
{
    ::munmap(pages, length);
}

FileRead readWholeFile(const std::string& path, std::size_t sizeLimit)
{
    // O_NONBLOCK: a FIFO put in a record's place must not hang the batch on its open.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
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
    if (fileSize >= smallestLargeFile) {
        content.mapping_ = std::make_unique<MappedFile>(file, fileSize);
        if (content.mapping_->mapped()) {
            content.bytes_ = content.mapping_->bytes();
            if (const auto hook = afterMapping.load()) {
                hook(path);
            }
            return read;
        }
        content.mapping_.reset();
    }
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
