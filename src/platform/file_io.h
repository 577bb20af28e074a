#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <optional>
#include <system_error>

// Whole-file writes and folder creation; platform/file_content.h reads.
namespace ugf2sgf::platform {

class Folder;

enum class WriteOutcome { written, cannotCreate, shortWrite };

// A file being written in pieces to replace the file `name` of an open folder, however deep the
// folder lies. Until commit() it has no name (an unnamed file in the folder, linked in through
// /proc/self/fd) and the old file is untouched; one destroyed before its commit, or a process
// killed before it, leaves nothing behind. Where the file system has no unnamed files, or /proc
// is not mounted, it is a hidden file beside it (".NAME.ugf2sgf-XXXXXX.tmp"), held locked while it lives.
// Such a hidden name is removed when the process is ended by SIGINT, SIGTERM or SIGHUP once the
// program has taken them over (termination.h); one that SIGKILL leaves is removed by a later run
// (leftover_saves.h). Every file it makes, names or removes is reached relative to the folder,
// which must stay open while the NewFile lives.
//
// On Windows, which has no unnamed files, the file is ".ugf2sgf-XXXXXXXX.tmp" in the folder, put
// in place by MoveFileExW; Ctrl+C, Ctrl+Break or closing the console removes it, and a later run
// removes those that a killed process left (leftover_saves.h). A read-only old file, or one that
// another program holds open, cannot be replaced.
//
// A new file is never executable, setuid, setgid, sticky or writable by others. When `name` is a
// regular file, the new one takes its permissions less those bits, and its owner and group where
// the process may give them (root may; another user keeps its own); otherwise it gets 0666 less
// the umask (or what the folder's default ACL gives). A link in the name's place is never
// followed: the new file replaces the link itself and its target is left as it was. Each NewFile
// is used by one thread; several may be saved at once.
class NewFile {
public:
    // Starts the file, or returns nothing when it cannot be created (a read-only old file, a
    // folder in the way, a folder that is not open, no permission), with the system's reason in
    // error (the folder's own when it is not open).
    static std::optional<NewFile> create(const Folder& folder, const std::string& name, std::error_code& error);
    static std::optional<NewFile> create(const Folder& folder, const std::string& name)
    {
        std::error_code unused;
        return create(folder, name, unused);
    }

    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&&) = delete;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Appends bytes; false when not all of them could be written (a full disk).
    bool write(std::string_view bytes);

    // Gives the file its name, replacing the old file: an unnamed file is linked in under its name
    // when nothing is there, else under a hidden name renamed over the old file at once (a
    // SIGKILL in the instant between the two calls is all that can leave the hidden name).
    WriteOutcome commit();

    // Why the last write or the commit failed, as the system said.
    const std::error_code& error() const { return error_; }

private:
    // The file as the system holds it, and what its commit needs.
    class Native;
    explicit NewFile(std::unique_ptr<Native> native);
    std::unique_ptr<Native> native_;
    std::error_code error_;
};

}  // namespace ugf2sgf::platform
