#include "platform/win32/temporary_name.h"


#include "platform/win32/inside_folder.h"

#include <windows.h>

#include <mutex>
#include <utility>
#include <vector>

namespace ugf2sgf::platform {
namespace {

struct Temporary {
    bool used = false;
    HANDLE handle = nullptr;  // open with DELETE access
};

// A replace that another run's replace holds up is tried again after pauses that double up to
// this, about a second in all.
constexpr DWORD longestReplacePause = 512;

// The console's control handler, unlike a POSIX signal handler, runs on a thread of its own and
// may lock (termination.cpp).
std::mutex temporariesMutex;
std::vector<Temporary> temporaries;  // guarded by temporariesMutex; a slot is an index here

void freeSlotLocked(int slot)
{
    temporaries[static_cast<std::size_t>(slot)] = Temporary{};
}

}  // namespace

void removeEveryTemporaryForGood()
{
    // Kept locked to the end: no save may make, rename or remove its temporary meanwhile.
    temporariesMutex.lock();
    for (const Temporary& temporary : temporaries) {
        if (temporary.used) {
            removeWhenClosed(temporary.handle);
        }
    }
}

std::optional<TemporaryName> TemporaryName::make(const std::function<HANDLE()>& create)
{
    std::unique_lock lock(temporariesMutex);
    const HANDLE handle = create();
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD reason = ::GetLastError();
        lock.unlock();
        ::SetLastError(reason);
        return std::nullopt;
    }
    std::size_t slot = 0;
    while (slot < temporaries.size() && temporaries[slot].used) {
        ++slot;
    }
    if (slot == temporaries.size()) {
        temporaries.emplace_back();
    }
    temporaries[slot] = Temporary{true, handle};
    return TemporaryName(static_cast<int>(slot));
}

TemporaryName::TemporaryName(int slot) : slot_(slot) {}

TemporaryName::TemporaryName(TemporaryName&& other) noexcept : slot_(std::exchange(other.slot_, -1)) {}

TemporaryName& TemporaryName::operator=(TemporaryName&& other) noexcept
{
    if (this != &other) {
        remove();
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

TemporaryName::~TemporaryName()
{
    remove();
}

void TemporaryName::remove()
{
    if (slot_ >= 0) {
        const std::lock_guard lock(temporariesMutex);
        removeWhenClosed(temporaries[static_cast<std::size_t>(slot_)].handle);
        freeSlotLocked(std::exchange(slot_, -1));
    }
}

void TemporaryName::forget()
{
    if (slot_ >= 0) {
        const std::lock_guard lock(temporariesMutex);
        freeSlotLocked(std::exchange(slot_, -1));
    }
}

bool TemporaryName::renameInto(HANDLE folder, std::wstring_view name)
{
    if (slot_ < 0) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    // Another run replacing the same output holds it open for the instant of its own replace, and
    // the system refuses ours meanwhile: tried again for a while. One that another program keeps
    // open is refused in the end. Each try is made under the table's lock, so that the handler
    // never removes through the handle a file that has just become the output.
    for (DWORD pause = 1;; pause *= 2) {
        DWORD reason = ERROR_SUCCESS;
        {
            const std::lock_guard lock(temporariesMutex);
            if (renameInside(temporaries[static_cast<std::size_t>(slot_)].handle, folder, name)) {
                freeSlotLocked(std::exchange(slot_, -1));
                return true;
            }
            reason = ::GetLastError();
        }
        if ((reason != ERROR_ACCESS_DENIED && reason != ERROR_SHARING_VIOLATION) || pause > longestReplacePause) {
            ::SetLastError(reason);
            return false;
        }
        ::Sleep(pause);
    }
}

}  // namespace ugf2sgf::platform
