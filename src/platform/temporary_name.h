#pragma once

#include <string>

// Files under a temporary name that must not outlive the save that made them, even when the
// process is ended by a signal in the middle of it.
namespace ugf2sgf::platform {

// A file just made under a temporary name inside an open folder: removed when this object is
// destroyed unless it was renamed, and removed by a signal handler if SIGINT, SIGTERM or SIGHUP
// ends the process first. The folder's descriptor must stay open while it lives; the file is
// made, renamed and removed relative to it. The handler, installed with the first TemporaryName
// for each of these signals that still has its default action, can only do async-signal-safe
// work: it removes the paths of a fixed table (the file's path from the working directory, which
// the tool never changes), then ends the process by the same signal. A signal the process
// ignores or handles itself is left so. When the table is full (more saves at once than it
// holds), a file is still removed by the destructor but not on a signal.
class TemporaryName {
public:
    TemporaryName() = default;
    // The file `name` in the folder of descriptor `folder`, whose path is `path`.
    TemporaryName(int folder, std::string name, const std::string& path);
    TemporaryName(TemporaryName&& other) noexcept;
    TemporaryName& operator=(TemporaryName&& other) noexcept;
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName();

    bool empty() const { return name_.empty(); }

    // Renames the file over target, a name in the same folder; on success the file is no longer
    // temporary and is kept.
    bool renameTo(const std::string& target);

private:
    void release();
    int folder_ = -1;
    std::string name_;
    int slot_ = -1;
};

}  // namespace ugf2sgf::platform
