#include "platform/file_io.h"

#include "platform/folder.h"
#include "platform/win32/folder_native.h"
#include "platform/win32/handles.h"
#include "platform/win32/inside_folder.h"
#include "platform/win32/system_error.h"
#include "platform/win32/system_path.h"
#include "platform/win32/temporary_name.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <random>
#include <utility>

namespace ugf2sgf::platform {
namespace {

constexpr int temporaryNameAttempts = 100;

std::string randomTemporaryName()
{
    static constexpr std::string_view characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random(std::random_device{}() ^ (std::uint64_t{::GetCurrentThreadId()} << 32)
                                        ^ ::GetTickCount64());
    std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
    std::string name(temporaryPrefix);
    for (int n = 0; n < 8; ++n) {
        name += characters[pick(random)];
    }
    name += temporarySuffix;
    return name;
}

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

}  // namespace

class NewFile::Native {
public:
    Native(int fd, const Folder::Native& outputs, win32::FileHandle folder, std::wstring name, std::string temporaryName,
           TemporaryName named)
        : fd(fd), outputs(outputs), folder(std::move(folder)), name(std::move(name)), temporaryName(std::move(temporaryName)),
          named(std::move(named))
    {
    }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;
    ~Native()
    {
        if (fd < 0) {
            return;
        }
        // Removed through its handle, which is still open, and only then closed. Where the system
        // removes a file on its last close by the path it was made at (wine), a folder moved away
        // meanwhile keeps it: it is then removed by name in the folder's new place.
        const bool moved = !outputs.stillAtItsPath();
        if (moved) {
            named.forget();
        } else {
            named.remove();
        }
        ::_close(fd);
        if (moved) {
            if (const auto folderNow = outputs.pathNow()) {
                if (const auto stale = systemPath(pathInside(*folderNow, temporaryName))) {
                    ::DeleteFileW(stale->c_str());
                }
            }
        }
    }

    int fd;                          // the temporary file's, open until it is renamed or removed
    const Folder::Native& outputs;  // the SGF folder, which outlives its saves
    win32::FileHandle folder;        // its handle, which the output is named inside
    std::wstring name;               // the output's
    std::string temporaryName;
    TemporaryName named;
    bool failed = false;
};

std::optional<NewFile> NewFile::create(const Folder& folder, const std::string& name, std::error_code& error)
{
    const auto refused = [&error](std::error_code reason) {
        error = reason;
        return std::nullopt;
    };
    error.clear();
    if (!folder.opened()) {
        return refused(folder.error());
    }
    const auto wideName = win32::wideFromUtf8(name);
    const auto widePath = systemPath(pathInside(folder, name));
    if (!wideName || !widePath) {
        return refused(systemError(ERROR_NO_UNICODE_TRANSLATION));
    }
    // A folder in the way, or a read-only old output, is left alone, as Windows would refuse to
    // replace it anyway: nothing is written.
    const DWORD existing = ::GetFileAttributesW(widePath->c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return refused(std::make_error_code(std::errc::is_a_directory));
    }
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY) != 0) {
        return refused(std::make_error_code(std::errc::permission_denied));
    }
    // An SGF folder moved away, or swapped for a link, since it was opened is written no more.
    if (!folder.native()->stillAtItsPath()) {
        return refused(std::make_error_code(std::errc::too_many_symbolic_link_levels));
    }
    win32::FileHandle outputs = win32::duplicated(folder.native()->handle());
    if (!outputs.valid()) {
        return refused(lastError());
    }

    for (int attempt = 0; attempt < temporaryNameAttempts; ++attempt) {
        std::string temporaryName = randomTemporaryName();
        const auto wideTemporary = win32::wideFromUtf8(temporaryName);
        // Made inside the SGF folder's handle, never through a link; DELETE access lets the file
        // be removed through its handle, by the console's handler too, while it is open.
        // Owned here until the descriptor takes it; closed only after its name is removed.
        win32::FileHandle file;
        auto named = TemporaryName::make([&] {
            file.reset(openInside(outputs.get(), *wideTemporary, GENERIC_WRITE | DELETE, 0, FILE_CREATE,
                                  FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT));
            return file.get();
        });
        if (!named) {
            const DWORD reason = ::GetLastError();
            if (reason == ERROR_FILE_EXISTS || reason == ERROR_ALREADY_EXISTS) {
                continue;
            }
            return refused(systemError(reason));
        }
        const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_BINARY | _O_WRONLY);
        if (fd < 0) {
            named->remove();
            return refused(std::make_error_code(std::errc::too_many_files_open));
        }
        file.release();
        return NewFile(std::make_unique<Native>(fd, *folder.native(), std::move(outputs), std::move(*wideName),
                                                std::move(temporaryName), std::move(*named)));
    }
    return refused(std::make_error_code(std::errc::file_exists));
}

NewFile::NewFile(std::unique_ptr<Native> native) : native_(std::move(native)) {}

NewFile::NewFile(NewFile&& other) noexcept = default;

NewFile::~NewFile() = default;

bool NewFile::write(std::string_view bytes)
{
    if (!native_->failed && !win32::writeAll(handleOf(native_->fd), bytes)) {
        native_->failed = true;
        error_ = lastError();
    }
    return !native_->failed;
}

WriteOutcome NewFile::commit()
{
    Native& native = *native_;
    if (native.failed) {
        return WriteOutcome::shortWrite;  // error_ holds the write's reason
    }
    // Renamed through its own handle inside the SGF folder's, over the old output in one step; a
    // read-only one, or one that another program holds open, is refused.
    if (!native.named.renameInto(native.folder.get(), native.name)) {
        error_ = lastError();
        return WriteOutcome::cannotCreate;
    }
    if (::_close(std::exchange(native.fd, -1)) != 0) {
        error_ = std::error_code(errno, std::generic_category());
        return WriteOutcome::shortWrite;
    }
    return WriteOutcome::written;
}

}  // namespace ugf2sgf::platform
