#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

// The temporary files of saves, which must not outlive the save that made them, even when the
// console ends the process in the middle of it.
namespace ugf2sgf::platform {

// A file just made under a temporary path: removed when this object is destroyed unless it was
// renamed, and removed by the console's control handler (Ctrl+C, Ctrl+Break, the console
// closed) before it ends the process, once the program has taken these over (termination.h).
// The handler runs on a thread of its own and its table has no limit.
class TemporaryName {
public:
    TemporaryName() = default;
    // Makes the file at path with create, which returns its handle, opened with DELETE access,
    // or INVALID_HANDLE_VALUE with the system's reason as the last error. The name is entered in
    // the handler's table before the file exists, and the whole is done under the table's lock:
    // whatever moment the handler comes at, it finds no file or the file with its handle, which
    // it removes the file through. Nothing when create failed.
    static std::optional<TemporaryName> make(std::string path, const std::function<HANDLE()>& create);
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
    TemporaryName(std::string path, int slot);
    void release();
    std::string path_;
    int slot_ = -1;
};

}  // namespace ugf2sgf::platform
