#include "platform/termination.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdlib>
#include <mutex>

#include "platform/linux/temporary_name.h"

namespace ugf2sgf::platform {
namespace {

constexpr std::array<int, 3> terminationSignals{SIGINT, SIGTERM, SIGHUP};

sigset_t taken;          // the termination signals the watcher waits for
pthread_t watcher{};
sem_t normalEndAllowed;  // posted by the watcher when the process may end as it chose

// The process's normal end asks the watcher by this signal, so that the watcher alone decides, in
// the order the signals came, whether a termination signal came first.
int normalEndSignal()
{
    return SIGRTMIN;
}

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

extern "C" void* watchTerminationSignals(void*)
{
    sigset_t awaited = taken;
    ::sigaddset(&awaited, normalEndSignal());
    int signal = 0;
    while (::sigwait(&awaited, &signal) != 0 || signal == normalEndSignal()) {
        if (signal == normalEndSignal()) {
            ::sem_post(&normalEndAllowed);
        }
    }
    removeHiddenNamesAndEnd(signal);
}

// At the process's normal end: a run that finishes while a termination signal is on its way still
// ends by that signal, never as a success; the watcher ends the process then, and never lets this
// end go on.
extern "C" void awaitTheWatchersLeave()
{
    if (::pthread_kill(watcher, normalEndSignal()) != 0) {
        return;
    }
    while (::sem_wait(&normalEndAllowed) != 0) {
    }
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
    sigset_t held = taken;
    ::sigaddset(&held, normalEndSignal());
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &held, &previous);
    ::sem_init(&normalEndAllowed, 0, 0);
    ThreadAttributes attributes;
    ::pthread_attr_setstacksize(attributes.get(), watcherStackSize);
    ::pthread_attr_setdetachstate(attributes.get(), PTHREAD_CREATE_DETACHED);
    if (::pthread_create(&watcher, attributes.get(), watchTerminationSignals, nullptr) != 0) {
        // Without a watcher the signals end the process as the system ends it.
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        return;
    }
    std::atexit(awaitTheWatchersLeave);
}

}  // namespace

void takeOverTerminationSignals()
{
    static std::once_flag started;
    std::call_once(started, startWatcher);
}

}  // namespace ugf2sgf::platform
