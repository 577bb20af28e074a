#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/file_descriptor.h"

namespace ugf2sgf::platform {

// A save's file under a hidden name ".NAME.ugf2sgf-XXXXXX.tmp" beside its target NAME, X being
// letters and digits drawn at random: the file of a save where the file system has no unnamed files, or a
// finished unnamed file on its way over an old target (Linux links no file over a name).
//
// Such a name is made, renamed and removed under the shared side of one lock of the process,
// together with its entry in the process's list of hidden names; the watcher of termination
// signals (termination.h) takes the lock's exclusive side and removes every listed name, so no
// signal, at any moment and on any thread, leaves one behind (termination.cpp). While the name exists its file is
// held under flock(LOCK_EX), through a descriptor of its own, by the process that made it:
// another run removes only hidden names that no one holds (leftover_saves.h).
//
// The folder's descriptor must stay open while the TemporaryName lives.
class TemporaryName {
public:
    // Makes an empty file under a fresh hidden name beside target, with the given mode, and
    // gives its descriptor in file. Nothing when it cannot be made; errno says why.
    static std::unique_ptr<TemporaryName> create(int folder, const std::string& target, unsigned mode,
                                                 FileDescriptor& file);
    // Gives the unnamed file (O_TMPFILE) fd a fresh hidden name beside target. Nothing when it
    // cannot be linked; errno says why.
    static std::unique_ptr<TemporaryName> link(int fd, int folder, const std::string& target);

    TemporaryName(int folder, std::string name);
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    // Removes the name, unless it was renamed.
    ~TemporaryName();

    // Renames the file over target: it is no longer temporary and is kept.
    bool renameTo(const std::string& target);

    // The process's list of hidden names, walked by the watcher of termination signals.
    TemporaryName* previous = nullptr;
    TemporaryName* next = nullptr;
    int folder() const { return folder_; }
    const std::string& name() const { return name_; }

private:
    int folder_;
    std::string name_;
    FileDescriptor lock_{-1};
    bool listed_ = false;
};

// The target whose hidden name this is, or nothing for a name of any other form.
std::optional<std::string_view> targetOfHiddenName(std::string_view name);

// Whether the name in the folder still is the open file fd (not removed, nor replaced meanwhile).
bool nameIsFile(int folder, const std::string& name, int fd);

// Waits for every save that is making, renaming or removing a hidden name, removes every hidden
// name of the process and lets no save change one again: for the end of the process alone.
void removeEveryHiddenNameForGood();

// Gives the unnamed file fd the name inside the folder; false with errno set, EEXIST when the
// name is taken.
bool linkUnnamedFile(int fd, int folder, const std::string& name);

}  // namespace ugf2sgf::platform
