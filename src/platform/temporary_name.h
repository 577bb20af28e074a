#pragma once

#include <string>

// Files under a temporary name that must not outlive the save that made them, even when the
// process is ended by a signal in the middle of it.
namespace ugf2sgf::platform {

// A file just made under a temporary path: removed when this object is destroyed unless it was
// renamed, and removed by a signal handler if SIGINT, SIGTERM or SIGHUP ends the process first.
// The handler, installed with the first TemporaryName for each of these signals that still has
// its default action, can only do async-signal-safe work: it removes the paths of a fixed table
// (relative paths from the working directory, which the tool never changes), then ends the
// process by the same signal. A signal the process ignores or handles itself is left so. When
// the table is full (more saves at once than it holds), a path is still removed by the
// destructor but not on a signal. On Windows the console's control handler (Ctrl+C, Ctrl+Break,
// the console closed) takes the signals' place; it runs on a thread of its own and its table has
// no limit.
class TemporaryName {
public:
    TemporaryName() = default;
    explicit TemporaryName(std::string path);
    TemporaryName(TemporaryName&& other) noexcept;
    TemporaryName& operator=(TemporaryName&& other) noexcept;
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName();

    bool empty() const { return path_.empty(); }
    const std::string& path() const { return path_; }

    // Renames the file over target; on success the file is no longer temporary and is kept.
    bool renameTo(const std::string& target);

private:
    void release();
    std::string path_;
    int slot_ = -1;
};

}  // namespace ugf2sgf::platform
