#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <optional>
#include <utility>

#include "platform/file_descriptor.h"
#include "platform/temporary_name.h"

// Whole-file writes and folder creation; platform/file_content.h reads.
namespace ugf2sgf::platform {

enum class WriteOutcome { written, cannotCreate, shortWrite };

// A file being written in pieces to replace path. Until commit() it has no name (an unnamed
// file in path's folder, linked in through /proc/self/fd) and the old file at path is untouched;
// one destroyed before its commit, or a process killed before it, leaves nothing behind. Where
// the file system has no unnamed files, or /proc is not mounted, it is a hidden file beside path
// (".NAME.XXXXXX"), removed when the process is ended by SIGINT, SIGTERM or SIGHUP; only SIGKILL
// can leave that one behind.
//
// Its permissions: those of the old file when path itself is a regular file (without its
// setuid, setgid and sticky bits), otherwise 0666 less the umask (or what the folder's default
// ACL gives). A link at path is never followed: the new file replaces the link itself and its
// target is left as it was. Each NewFile is used by one thread; several may be saved at once.
class ScratchFile;

class NewFile {
public:
    // Starts the file, or returns nothing when it cannot be created (a read-only old file, a
    // folder in the way, no folder, no permission).
    static std::optional<NewFile> create(const std::string& path);

    NewFile(NewFile&& other) noexcept;
    NewFile& operator=(NewFile&&) = delete;
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile();

    // Appends bytes; false when not all of them could be written (a full disk).
    bool write(std::string_view bytes);

    // Appends everything written to scratch, copied by the kernel; false as write() is, or when
    // scratch itself could not take all its bytes.
    bool append(const ScratchFile& scratch);

    // The bytes appended so far: where the next ones go.
    std::size_t size() const { return size_; }

    // Writes bytes at offset, past the end of what is appended so far, leaving the end where it is:
    // for a stretch made on another thread while the bytes before it are still being appended. May
    // be called from that thread while write() is called from this one; false on a short write.
    bool writeAt(std::string_view bytes, std::size_t offset) const;

    // Moves length bytes written at from to offset to (the stretches may overlap); false as
    // write() is.
    bool moveBytes(std::size_t from, std::size_t to, std::size_t length);

    // Puts the end at offset, over bytes written there with writeAt(). Whatever lies past the end
    // when the file is committed is cut off.
    void continueAt(std::size_t offset) { size_ = offset; }

    // Gives the file its name, replacing the old file: an unnamed file is linked in under path
    // when nothing is there, else under a hidden name renamed over the old file at once (a
    // SIGKILL in the instant between the two calls is all that can leave the hidden name).
    WriteOutcome commit();

private:
    NewFile(int fd, std::string path, bool replacesOldFile, TemporaryName named);
    int fd_;
    std::string path_;
    bool replacesOldFile_;
    TemporaryName named_;  // the hidden file where there are no unnamed files; else empty
    std::size_t size_ = 0;
    mutable std::atomic<bool> writtenPastTheEnd_ = false;
    bool failed_ = false;
};

// Bytes held for a while in an unnamed file of a folder's file system, so that they take no memory
// of the process: written in pieces, then appended to a NewFile. Nothing of it is left on
// disk once it is destroyed, or the process ends.
class ScratchFile {
public:
    // A scratch file in path's folder (on the file system path is on); nothing where that folder
    // can hold no unnamed file.
    static std::optional<ScratchFile> createBeside(const std::string& path);

    // Appends bytes; false when not all of them could be written.
    bool write(std::string_view bytes);

private:
    friend class NewFile;
    explicit ScratchFile(FileDescriptor file) : file_(std::move(file)) {}
    FileDescriptor file_;
    std::size_t size_ = 0;
    bool failed_ = false;
};

// True when path names a folder, following symbolic links.
bool folderExists(const std::string& path);

// Makes the folder; whether it worked shows when a file is first written into it.
void createFolder(const std::string& path);

}  // namespace ugf2sgf::platform
