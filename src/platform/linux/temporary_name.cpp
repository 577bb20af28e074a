#include "platform/linux/temporary_name.h"


#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <optional>
#include <random>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ugf2sgf::platform {
namespace {

constexpr int hiddenNameAttempts = 100;
constexpr std::string_view nameCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t randomPartSize = 6;
// The hidden name's own marks, which no other program's temporary files carry (rsync, editors and
// downloaders use ".NAME.XXXXXX" and the like): a later run removes nothing else.
constexpr std::string_view markBeforeRandomPart = ".ugf2sgf-";
constexpr std::string_view markAfterRandomPart = ".tmp";

// The lock over hidden names and the list of them: plain C objects that need no destructor, so
// that the watcher may still take the lock while the process exits.
struct HiddenNames {
    // Shared: a name made, renamed or removed together with its entry; exclusive: the watcher.
    // Writers go first, so that saves that keep coming do not keep the watcher waiting.
    pthread_rwlock_t changing = PTHREAD_RWLOCK_WRITER_NONRECURSIVE_INITIALIZER_NP;
    pthread_mutex_t listing = PTHREAD_MUTEX_INITIALIZER;  // the list, among the shared holders
    TemporaryName* first = nullptr;
};
static_assert(std::is_trivially_destructible_v<HiddenNames>);
HiddenNames hiddenNames;

// The shared side of the lock, for one change of a hidden name.
class NameChanging {
public:
    NameChanging() { ::pthread_rwlock_rdlock(&hiddenNames.changing); }
    NameChanging(const NameChanging&) = delete;
    NameChanging& operator=(const NameChanging&) = delete;
    ~NameChanging() { ::pthread_rwlock_unlock(&hiddenNames.changing); }
};

class Listing {
public:
    Listing() { ::pthread_mutex_lock(&hiddenNames.listing); }
    Listing(const Listing&) = delete;
    Listing& operator=(const Listing&) = delete;
    ~Listing() { ::pthread_mutex_unlock(&hiddenNames.listing); }
};

void addToList(TemporaryName& hidden)
{
    const Listing listing;
    hidden.next = hiddenNames.first;
    if (hiddenNames.first != nullptr) {
        hiddenNames.first->previous = &hidden;
    }
    hiddenNames.first = &hidden;
}

void takeFromList(TemporaryName& hidden)
{
    const Listing listing;
    (hidden.previous != nullptr ? hidden.previous->next : hiddenNames.first) = hidden.next;
    if (hidden.next != nullptr) {
        hidden.next->previous = hidden.previous;
    }
    hidden.previous = hidden.next = nullptr;
}

std::uint64_t randomSeed()
{
    std::uint64_t seed = 0;
    if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) != sizeof seed) {
        seed = static_cast<std::uint64_t>(::gettid()) ^ static_cast<std::uint64_t>(::time(nullptr)) << 20;
    }
    return seed;
}

// ".TARGET.ugf2sgf-XXXXXX.tmp", X being letters and digits drawn at random.
std::string hiddenNameFor(const std::string& target)
{
    thread_local std::mt19937_64 random(randomSeed());
    // Appended piece by piece: GCC 12 at -O3 takes "." + name + suffix for an overlapping copy
    // (a false -Wrestrict).
    std::string hiddenName = ".";
    hiddenName += target;
    hiddenName += markBeforeRandomPart;
    std::uniform_int_distribution<std::size_t> pick(0, nameCharacters.size() - 1);
    for (std::size_t n = 0; n < randomPartSize; ++n) {
        hiddenName += nameCharacters[pick(random)];
    }
    hiddenName += markAfterRandomPart;
    return hiddenName;
}

// Takes the file's lock, waiting for another holder to let it go.
void holdLock(int fd)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

}  // namespace

// The target whose hidden name this is, or nothing for a name of any other form.
std::optional<std::string_view> targetOfHiddenName(std::string_view name)
{
    constexpr std::size_t suffixSize = markBeforeRandomPart.size() + randomPartSize + markAfterRandomPart.size();
    if (name.size() < 2 + suffixSize || !name.starts_with('.') || !name.ends_with(markAfterRandomPart)) {
        return std::nullopt;
    }
    const std::string_view suffix = name.substr(name.size() - suffixSize);
    if (!suffix.starts_with(markBeforeRandomPart)
        || suffix.substr(markBeforeRandomPart.size(), randomPartSize).find_first_not_of(nameCharacters) != std::string_view::npos) {
        return std::nullopt;
    }
    return name.substr(1, name.size() - suffixSize - 1);
}

// Whether the name in the folder still is the open file (not removed, nor replaced meanwhile).
bool nameIsFile(int folder, const std::string& name, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0
        && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

void removeEveryHiddenNameForGood()
{
    // Once every save has left its change of a name, none starts another: the list is whole.
    ::pthread_rwlock_wrlock(&hiddenNames.changing);
    for (const TemporaryName* hidden = hiddenNames.first; hidden != nullptr; hidden = hidden->next) {
        ::unlinkat(hidden->folder(), hidden->name().c_str(), 0);
    }
}

TemporaryName::TemporaryName(int folder, std::string name) : folder_(folder), name_(std::move(name)) {}

TemporaryName::~TemporaryName()
{
    if (listed_) {
        const NameChanging changing;
        ::unlinkat(folder_, name_.c_str(), 0);
        takeFromList(*this);
    }
}

std::unique_ptr<TemporaryName> TemporaryName::create(int folder, const std::string& target, unsigned mode,
                                                     FileDescriptor& file)
{
    for (int attempt = 0; attempt < hiddenNameAttempts; ++attempt) {
        auto hidden = std::make_unique<TemporaryName>(folder, hiddenNameFor(target));
        int fd = -1;
        {
            const NameChanging changing;
            fd = ::openat(folder, hidden->name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW,
                          static_cast<mode_t>(mode));
            if (fd >= 0) {
                addToList(*hidden);
                hidden->listed_ = true;
            }
        }
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return nullptr;
        }
        FileDescriptor made(fd);
        hidden->lock_ = FileDescriptor(::dup(fd));
        holdLock(fd);
        // Another run that came upon the name in the instant before it was locked took it for a
        // leftover and removed it: the file is no one's, and a new name is drawn.
        if (!nameIsFile(folder, hidden->name_, fd)) {
            const NameChanging changing;
            takeFromList(*hidden);
            hidden->listed_ = false;
            continue;
        }
        std::swap(file, made);
        return hidden;
    }
    errno = EEXIST;
    return nullptr;
}

std::unique_ptr<TemporaryName> TemporaryName::link(int fd, int folder, const std::string& target)
{
    // Locked while it has no name, so that no other run ever finds the name unlocked.
    holdLock(fd);
    for (int attempt = 0; attempt < hiddenNameAttempts; ++attempt) {
        auto hidden = std::make_unique<TemporaryName>(folder, hiddenNameFor(target));
        hidden->lock_ = FileDescriptor(::dup(fd));
        const NameChanging changing;
        if (linkUnnamedFile(fd, folder, hidden->name_)) {
            addToList(*hidden);
            hidden->listed_ = true;
            return hidden;
        }
        if (errno != EEXIST) {
            return nullptr;
        }
    }
    return nullptr;
}

bool TemporaryName::renameTo(const std::string& target)
{
    const NameChanging changing;
    if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) {
        return false;
    }
    takeFromList(*this);
    listed_ = false;
    return true;
}

bool linkUnnamedFile(int fd, int folder, const std::string& name)
{
    std::array<char, 32> descriptorPath{};
    std::snprintf(descriptorPath.data(), descriptorPath.size(), "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, descriptorPath.data(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

}  // namespace ugf2sgf::platform
