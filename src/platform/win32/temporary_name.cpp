#include "platform/win32/temporary_name.h"

#include "platform/termination.h"

#include "platform/win32/open_temporaries.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <mutex>
#include <utility>
#include <vector>

namespace ugf2sgf::platform {
namespace {

struct Temporary {
    bool used = false;
    std::string path;
    std::wstring systemPath;
    HANDLE openHandle = nullptr;
};

// A replace that another run's replace holds up is tried again after pauses that double up to
// this, about a second in all.
constexpr DWORD longestReplacePause = 512;

// Unlike a POSIX signal handler, the console's control handler runs on a thread of its own and
// may lock.
std::mutex temporariesMutex;
std::vector<Temporary> temporaries;  // guarded by temporariesMutex; a slot is an index here

BOOL WINAPI removeTemporariesAndEnd(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: break;
    default: return FALSE;
    }
    // Kept locked to the end: no save may start or finish its temporary meanwhile.
    temporariesMutex.lock();
    for (const Temporary& temporary : temporaries) {
        if (!temporary.used) {
            continue;
        }
        if (temporary.openHandle != nullptr) {
            FILE_DISPOSITION_INFO disposition{};
            disposition.DeleteFile = TRUE;
            ::SetFileInformationByHandle(temporary.openHandle, FileDispositionInfo, &disposition, sizeof disposition);
        } else {
            ::DeleteFileW(temporary.systemPath.c_str());
        }
    }
    // As the system's own handler would end it.
    ::ExitProcess(STATUS_CONTROL_C_EXIT);
}

// The first free slot, given to the path; the caller holds temporariesMutex.
std::size_t claimSlotLocked(const std::string& path)
{
    std::size_t slot = 0;
    while (slot < temporaries.size() && temporaries[slot].used) {
        ++slot;
    }
    if (slot == temporaries.size()) {
        temporaries.emplace_back();
    }
    temporaries[slot] = Temporary{true, path, systemPath(path).value_or(std::wstring()), nullptr};
    return slot;
}

void freeSlot(int slot)
{
    if (slot >= 0) {
        const std::lock_guard lock(temporariesMutex);
        temporaries[static_cast<std::size_t>(slot)] = Temporary{};
    }
}

void setOpenHandle(const std::string& path, HANDLE handle)
{
    const std::lock_guard lock(temporariesMutex);
    for (Temporary& temporary : temporaries) {
        if (temporary.used && temporary.path == path) {
            temporary.openHandle = handle;
            return;
        }
    }
}

}  // namespace

// The console's Ctrl+C, Ctrl+Break and close take the place of POSIX's termination signals: the
// handler, which the system runs on a thread of its own, removes the temporary files of the saves
// under way and ends the process.
void takeOverTerminationSignals()
{
    ::SetConsoleCtrlHandler(removeTemporariesAndEnd, TRUE);
}

void letGoOfOpenTemporary(const std::string& path)
{
    setOpenHandle(path, nullptr);
}

std::optional<TemporaryName> TemporaryName::make(std::string path, const std::function<HANDLE()>& create)
{
    const std::lock_guard lock(temporariesMutex);
    const std::size_t slot = claimSlotLocked(path);
    const HANDLE handle = create();
    if (handle == INVALID_HANDLE_VALUE) {
        // Not made: the name may be another's file, which is not ours to remove.
        const DWORD reason = ::GetLastError();
        temporaries[slot] = Temporary{};
        ::SetLastError(reason);
        return std::nullopt;
    }
    temporaries[slot].openHandle = handle;
    return TemporaryName(std::move(path), static_cast<int>(slot));
}

TemporaryName::TemporaryName(std::string path, int slot) : path_(std::move(path)), slot_(slot) {}

TemporaryName::TemporaryName(TemporaryName&& other) noexcept
    : path_(std::exchange(other.path_, {})), slot_(std::exchange(other.slot_, -1))
{
}

TemporaryName& TemporaryName::operator=(TemporaryName&& other) noexcept
{
    if (this != &other) {
        release();
        path_ = std::exchange(other.path_, {});
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

TemporaryName::~TemporaryName()
{
    release();
}

void TemporaryName::release()
{
    if (!path_.empty()) {
        if (const auto wide = systemPath(path_)) {
            ::DeleteFileW(wide->c_str());
        }
        path_.clear();
    }
    freeSlot(std::exchange(slot_, -1));
}

bool TemporaryName::renameTo(const std::string& target)
{
    const auto from = systemPath(path_);
    const auto to = systemPath(target);
    if (!from || !to) {
        ::SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return false;
    }
    // Another run replacing the same output holds it open for the instant of its own replace, and
    // the system refuses ours meanwhile: tried again for a while, as long as what is in the way is
    // a file that may be replaced. One that another program keeps open is refused in the end.
    for (DWORD pause = 1;; pause *= 2) {
        if (::MoveFileExW(from->c_str(), to->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            break;
        }
        const DWORD reason = ::GetLastError();
        const DWORD attributes = ::GetFileAttributesW(to->c_str());
        const bool replaceable = attributes == INVALID_FILE_ATTRIBUTES
            || (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
        if ((reason != ERROR_ACCESS_DENIED && reason != ERROR_SHARING_VIOLATION) || !replaceable || pause > longestReplacePause) {
            ::SetLastError(reason);
            return false;
        }
        ::Sleep(pause);
    }
    path_.clear();
    freeSlot(std::exchange(slot_, -1));
    return true;
}

}  // namespace ugf2sgf::platform
