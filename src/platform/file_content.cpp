#include "platform/file_content.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

namespace ugf2sgf::platform {
namespace {

// Below this a file is read: a mapping costs more calls than a read of a few pages.
constexpr std::size_t smallestMappedFile = std::size_t{64} * 1024;

// The mappings in use, where the bus-error handler finds them. A slot is free while its begin is
// 0 and being filled while it is 1; the handler reads only lock-free atomics.
struct WatchedMapping {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> shrank{false};
};
constexpr std::uintptr_t freeSlot = 0;
constexpr std::uintptr_t slotBeingFilled = 1;
constexpr std::size_t watchSlots = 64;
std::array<WatchedMapping, watchSlots> watchedMappings;
std::uintptr_t pageSize = 0;
struct sigaction previousBusErrorAction {};
bool busErrorsHandled = false;

// A bus error inside a watched mapping is a page past the end of a file that shrank: the rest of
// the mapping becomes zeros, the faulting read is taken again and now reads a zero. Any other bus
// error is taken again with the handling that was in place before, as if this one were not there.
void onBusError(int /*signal*/, siginfo_t* info, void* /*context*/)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (WatchedMapping& mapping : watchedMappings) {
        const std::uintptr_t begin = mapping.begin.load(std::memory_order_acquire);
        const std::uintptr_t end = mapping.end.load(std::memory_order_acquire);
        if (begin <= slotBeingFilled || address < begin || address >= end
            || mapping.begin.load(std::memory_order_acquire) != begin) {
            continue;
        }
        const std::uintptr_t page = address / pageSize * pageSize;
        if (::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            != MAP_FAILED) {
            mapping.shrank.store(true, std::memory_order_relaxed);
            return;
        }
    }
    ::sigaction(SIGBUS, &previousBusErrorAction, nullptr);
}

bool handleBusErrors()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        busErrorsHandled = ::sigaction(SIGBUS, &action, &previousBusErrorAction) == 0;
    });
    return busErrorsHandled;
}

// A slot for a new mapping of length bytes at begin, or nothing when every slot is taken.
std::optional<std::size_t> watch(void* at, std::size_t length)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(at);
    for (std::size_t slot = 0; slot < watchSlots; ++slot) {
        WatchedMapping& mapping = watchedMappings[slot];
        std::uintptr_t expected = freeSlot;
        if (mapping.begin.compare_exchange_strong(expected, slotBeingFilled, std::memory_order_acq_rel)) {
            mapping.shrank.store(false, std::memory_order_relaxed);
            mapping.end.store((begin + length + pageSize - 1) / pageSize * pageSize, std::memory_order_release);
            mapping.begin.store(begin, std::memory_order_release);
            return slot;
        }
    }
    return std::nullopt;
}

// Owns one open file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

FileContent::FileContent(FileContent&& other) noexcept
    : bytes_(std::exchange(other.bytes_, {})),
      buffer_(std::move(other.buffer_)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappingLength_(std::exchange(other.mappingLength_, 0)),
      watchSlot_(other.watchSlot_)
{
}

FileContent& FileContent::operator=(FileContent&& other) noexcept
{
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, {});
        buffer_ = std::move(other.buffer_);
        mapping_ = std::exchange(other.mapping_, nullptr);
        mappingLength_ = std::exchange(other.mappingLength_, 0);
        watchSlot_ = other.watchSlot_;
    }
    return *this;
}

FileContent::~FileContent()
{
    release();
}

void FileContent::release() noexcept
{
    if (mapping_ != nullptr) {
        watchedMappings[watchSlot_].begin.store(freeSlot, std::memory_order_release);
        ::munmap(mapping_, mappingLength_);
        mapping_ = nullptr;
    }
    buffer_.reset();
    bytes_ = {};
}

bool FileContent::shrankWhileRead() const noexcept
{
    return mapping_ != nullptr && watchedMappings[watchSlot_].shrank.load(std::memory_order_relaxed);
}

FileRead readWholeFile(const std::string& path, std::size_t sizeLimit)
{
    // O_NONBLOCK: a FIFO put in a record's place must not hang the batch on its open.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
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
    if (fileSize >= smallestMappedFile && handleBusErrors()) {
        // Populated at once: the whole file is read anyway, and one call costs less than a fault per page.
        void* at = ::mmap(nullptr, fileSize, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.get(), 0);
        if (at != MAP_FAILED) {
            if (const auto slot = watch(at, fileSize)) {
                content.mapping_ = at;
                content.mappingLength_ = fileSize;
                content.watchSlot_ = *slot;
                content.bytes_ = std::string_view(static_cast<const char*>(at), fileSize);
                return read;
            }
            ::munmap(at, fileSize);
        }
    }

    // Not cleared first: only the bytes read are ever looked at.
    content.buffer_ = std::make_unique_for_overwrite<char[]>(fileSize);
    std::size_t filled = 0;
    while (filled < fileSize) {
        const ssize_t got = ::read(file.get(), content.buffer_.get() + filled, fileSize - filled);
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
    content.bytes_ = std::string_view(content.buffer_.get(), filled);
    return read;
}

}  // namespace ugf2sgf::platform
