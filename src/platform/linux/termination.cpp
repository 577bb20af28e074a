#include "platform/termination.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <mutex>

#include "platform/linux/temporary_name.h"

namespace ugf2sgf::platform {
namespace {

constexpr std::array<int, 3> terminationSignals{SIGINT, SIGTERM, SIGHUP};

[[noreturn]] void removeHiddenNamesAndEnd(int signal)
{
    removeEveryHiddenNameForGood();
    // The signal's own end, so that the exit status says it.
    ::signal(signal, SIG_DFL);
    sigset_t only;
    ::sigemptyset(&only);
    ::sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

extern "C" void* watchTerminationSignals(void* signals)
{
    const sigset_t taken = *static_cast<const sigset_t*>(signals);
    int signal = 0;
    while (::sigwait(&taken, &signal) != 0) {
    }
    removeHiddenNamesAndEnd(signal);
}

// The watcher's stack: it makes few calls, and a process under an address-space limit should
// not pay the usual 8 MiB for it.
constexpr std::size_t watcherStackSize = std::size_t{256} * 1024;

class ThreadAttributes {
public:
    ThreadAttributes() { ::pthread_attr_init(&attributes_); }
    ThreadAttributes(const ThreadAttributes&) = delete;
    ThreadAttributes& operator=(const ThreadAttributes&) = delete;
    ~ThreadAttributes() { ::pthread_attr_destroy(&attributes_); }
    pthread_attr_t* get() { return &attributes_; }

private:
    pthread_attr_t attributes_{};
};

void startWatcher()
{
    static sigset_t taken;
    ::sigemptyset(&taken);
    for (const int signal : terminationSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0
            && current.sa_handler == SIG_DFL) {
            ::sigaddset(&taken, signal);
        }
    }
    if (::sigisemptyset(&taken) != 0) {
        return;
    }
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &taken, &previous);
    ThreadAttributes attributes;
    ::pthread_attr_setstacksize(attributes.get(), watcherStackSize);
    ::pthread_attr_setdetachstate(attributes.get(), PTHREAD_CREATE_DETACHED);
    pthread_t watcher{};
    if (::pthread_create(&watcher, attributes.get(), watchTerminationSignals, &taken) != 0) {
        // Without a watcher the signals end the process as the system ends it.
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    }
}

}  // namespace

void takeOverTerminationSignals()
{
    static std::once_flag started;
    std::call_once(started, startWatcher);
}

}  // namespace ugf2sgf::platform
