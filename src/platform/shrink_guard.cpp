#include "platform/shrink_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>

namespace ugf2sgf::platform {
namespace {

// One watched mapping. The handler may run on one thread while another takes or gives back a
// slot, and reads slots without waiting: a slot's version is odd while its start and length
// change, so that the handler sees them only as a pair that belongs together. A start of 0 marks
// a free slot.
struct Slot {
    std::atomic<std::uint64_t> version{0};
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::size_t> length{0};
    std::atomic<bool> shrunk{false};
};

static_assert(std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<std::uintptr_t>::is_always_lock_free
                  && std::atomic<std::size_t>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handler may use only atomics that take no lock");

std::array<Slot, shrinkGuardCapacity> slots;

// Both written once, before the handler is set up.
struct sigaction actionBeforeTheGuard {};
std::uintptr_t pageSize = 0;

// The slot whose mapping holds the address: its start and end, or nothing.
struct Span {
    std::uintptr_t start;
    std::uintptr_t end;
};

Slot* slotHolding(std::uintptr_t address, Span& span) noexcept
{
    for (Slot& slot : slots) {
        const std::uint64_t version = slot.version.load();
        if (version % 2 != 0) {
            continue;  // being taken or given back, so not a mapping that is being read
        }
        const std::uintptr_t start = slot.start.load();
        const std::size_t length = slot.length.load();
        if (slot.version.load() == version && start != 0 && address - start < length) {
            span = {start, start + length};
            return &slot;
        }
    }
    return nullptr;
}

void onBusError(int, siginfo_t* info, void*)
{
    const int errnoBefore = errno;
    if (info->si_code == BUS_ADRERR) {
        const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
        Span span{};
        if (Slot* slot = slotHolding(address, span)) {
            // The file ends before this page, so it ends before every page after it as well.
            const std::uintptr_t page = address / pageSize * pageSize;
            void* zeros = ::mmap(reinterpret_cast<void*>(page), span.end - page, PROT_READ,
                                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
            if (zeros != MAP_FAILED) {
                slot->shrunk.store(true);
                errno = errnoBefore;
                return;
            }
        }
    }
    // Not a page of ours: the action before the guard's takes the signal. A fault comes again as
    // the handler returns; a signal that was sent is sent again, and arrives once the handler ends.
    ::sigaction(SIGBUS, &actionBeforeTheGuard, nullptr);
    if (info->si_code <= 0) {
        ::raise(SIGBUS);
    }
    errno = errnoBefore;
}

bool handlerSetUp()
{
    static const bool setUp = [] {
        pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        if (::sigaction(SIGBUS, nullptr, &actionBeforeTheGuard) != 0) {
            return false;
        }
        struct sigaction guard {};
        guard.sa_sigaction = onBusError;
        guard.sa_flags = SA_SIGINFO;
        ::sigemptyset(&guard.sa_mask);
        return ::sigaction(SIGBUS, &guard, nullptr) == 0;
    }();
    return setUp;
}

}  // namespace

std::optional<std::size_t> guardMapping(const char* start, std::size_t length)
{
    if (start == nullptr || !handlerSetUp()) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < slots.size(); ++index) {
        Slot& slot = slots[index];
        std::uint64_t version = slot.version.load();
        if (version % 2 != 0 || slot.start.load() != 0 || !slot.version.compare_exchange_strong(version, version + 1)) {
            continue;
        }
        slot.length.store((length + pageSize - 1) / pageSize * pageSize);
        slot.shrunk.store(false);
        slot.start.store(reinterpret_cast<std::uintptr_t>(start));
        slot.version.store(version + 2);
        return index;
    }
    return std::nullopt;
}

bool mappingShrank(std::size_t slot) noexcept
{
    return slots[slot].shrunk.load();
}

void releaseShrinkGuard(std::size_t index) noexcept
{
    Slot& slot = slots[index];
    const std::uint64_t version = slot.version.load();
    slot.version.store(version + 1);
    slot.start.store(0);
    slot.version.store(version + 2);
}

}  // namespace ugf2sgf::platform
