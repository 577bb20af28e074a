/*
 * Unlinks the temporary files of unfinished saves when SIGINT, SIGTERM or SIGHUP ends the process,
 * through a fixed table of paths that a handler sweeps before raising the signal again. A
 * TemporaryName claims a slot for its path, installing the handler on first use, and frees the
 * slot on renameTo or destruction; destruction also unlinks the file relative to the folder
 * descriptor. TerminationSignalsHeld blocks those signals in its thread meanwhile.
 */
#include "platform/temporary_name.h"
#include "platform/posix/termination_signals_held.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

namespace ugf2sgf::platform {
namespace {

constexpr std::array<int, 3> terminationSignals{SIGINT, SIGTERM, SIGHUP};

sigset_t terminationSignalSet()
{
    sigset_t set;
    ::sigemptyset(&set);
    for (const int signal : terminationSignals) {
        ::sigaddset(&set, signal);
    }
    return set;
}

// One path the signal handler removes. A thread claims a free slot, writes the path and only
// then marks it pending; the handler reads pending slots only.
struct PendingPath {
    // A slot goes from free to claimed to pending; only a pending slot holds a complete path for
    // the handler.
    enum State : int { free, claimed, pending };
    std::atomic<int> state{free};
    std::array<char, PATH_MAX> path{};
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the table without locks");

// As many saves at once as the tool's threads could ever run.
std::array<PendingPath, 64> pendingPaths;

// Its sa_mask blocks all three signals while it runs, so a second one waits until the sweep is
// done.
extern "C" void removePendingPathsAndEnd(int signal)
{
    for (PendingPath& pending : pendingPaths) {
        if (pending.state.load(std::memory_order_acquire) == PendingPath::pending) {
            ::unlink(pending.path.data());
        }
    }
    // Blocked while its handler runs, the signal ends the process as it returns.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void installHandlerWhereDefault()
{
    struct sigaction handler {};
    handler.sa_handler = removePendingPathsAndEnd;
    handler.sa_mask = terminationSignalSet();
    for (const int signal : terminationSignals) {
        struct sigaction current {};
        // Only a signal still at its default action is taken over; an ignored or handled one keeps
        // its action.
        if (::sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0
            && current.sa_handler == SIG_DFL) {
            ::sigaction(signal, &handler, nullptr);
        }
    }
}

int claimSlot(const std::string& path)
{
    static std::once_flag handlerInstalled;
    std::call_once(handlerInstalled, installHandlerWhereDefault);
    // The path needs room for its terminating NUL; a longer path gets no slot, so only the
    // destructor removes its file.
    if (path.size() >= PATH_MAX) {
        return -1;
    }
    for (std::size_t n = 0; n < pendingPaths.size(); ++n) {
        int expected = PendingPath::free;
        if (pendingPaths[n].state.compare_exchange_strong(expected, PendingPath::claimed, std::memory_order_acquire)) {
            std::memcpy(pendingPaths[n].path.data(), path.c_str(), path.size() + 1);
            // The release store publishes the copied path before the handler, loading with
            // acquire, can see the slot as pending.
            pendingPaths[n].state.store(PendingPath::pending, std::memory_order_release);
            return static_cast<int>(n);
        }
    }
    return -1;
}

void freeSlot(int slot)
{
    if (slot >= 0) {
        pendingPaths[static_cast<std::size_t>(slot)].state.store(PendingPath::free, std::memory_order_release);
    }
}

}  // namespace

// Restoring the saved mask later keeps any signal that an outer holder blocked still blocked.
TerminationSignalsHeld::TerminationSignalsHeld()
{
    const sigset_t set = terminationSignalSet();
    ::pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

TerminationSignalsHeld::~TerminationSignalsHeld()
{
    ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

TemporaryName::TemporaryName(int folder, std::string name, const std::string& path)
    : folder_(folder), name_(std::move(name)), slot_(claimSlot(path))
{
}

TemporaryName::TemporaryName(TemporaryName&& other) noexcept
    : folder_(other.folder_), name_(std::exchange(other.name_, {})), slot_(std::exchange(other.slot_, -1))
{
}

TemporaryName& TemporaryName::operator=(TemporaryName&& other) noexcept
{
    if (this != &other) {
        release();
        folder_ = other.folder_;
        name_ = std::exchange(other.name_, {});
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
    // The file is unlinked before its slot is freed; if the slot were freed first, a signal
    // between the two would leave the file behind.
    if (!name_.empty()) {
        ::unlinkat(folder_, name_.c_str(), 0);
        name_.clear();
    }
    freeSlot(std::exchange(slot_, -1));
}

bool TemporaryName::renameTo(const std::string& target)
{
    if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) {
        return false;
    }
    // Once renamed, the file is kept: release no longer unlinks it, and a signal no longer removes
    // anything by its old path.
    name_.clear();
    freeSlot(std::exchange(slot_, -1));
    return true;
}

}  // namespace ugf2sgf::platform
