#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The temporary files of saves, which must not outlive the save that made them, even when the
// console ends the process in the middle of it.
namespace ugf2sgf::platform {

// Every temporary file of a save is named so, in the folder of its output: hidden by its leading
// dot from our own scans, and known to a later run, which removes those a killed run left.
inline constexpr std::string_view temporaryPrefix = ".ugf2sgf-";
inline constexpr std::string_view temporarySuffix = ".tmp";

// Waits for every save that is making, renaming or removing its temporary file, removes every
// temporary file of the process and lets no save change one again: for the end of the process.
void removeEveryTemporaryForGood();

// A file just made under a temporary name and held open until it is renamed or removed: removed
// through its handle when this object is destroyed unless it was renamed, and by the console's
// control handler (Ctrl+C, Ctrl+Break, the console closed) before it ends the process, once the
// program has taken these over (termination.h). The handler runs on a thread of its own and its
// table has no limit. The handle itself is the caller's to close, after this object is done.
class TemporaryName {
public:
    TemporaryName() = default;
    // Makes the file with create, which returns its handle, opened with DELETE access, or
    // INVALID_HANDLE_VALUE with the system's reason as the last error. The file is entered in
    // the handler's table as it is made, under the table's lock: whatever moment the handler
    // comes at, it finds no file or the file with its handle, which it removes the file through.
    // Nothing when create failed.
    static std::optional<TemporaryName> make(const std::function<HANDLE()>& create);
    TemporaryName(TemporaryName&& other) noexcept;
    TemporaryName& operator=(TemporaryName&& other) noexcept;
    TemporaryName(const TemporaryName&) = delete;
    TemporaryName& operator=(const TemporaryName&) = delete;
    ~TemporaryName();

    // Renames the file through its handle to name inside folder (a handle), over a file of that
    // name; on success it is no longer temporary and is kept. False with the reason as the last
    // error.
    bool renameInto(HANDLE folder, std::wstring_view name);
    // Removes the file now, while its handle is still open.
    void remove();
    // Leaves the file to its owner, who removes it by another way once its handle is closed.
    void forget();

private:
    explicit TemporaryName(int slot);
    int slot_ = -1;
};

}  // namespace ugf2sgf::platform
