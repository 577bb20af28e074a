#include "platform/file_content.h"

#include "platform/folder.h"
#include "platform/win32/folder_native.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_error.h"
#include "platform/win32/system_path.h"

#include <windows.h>

#include <algorithm>

namespace ugf2sgf::platform {
namespace {

// ReadFile takes at most a DWORD's worth at a time.
constexpr std::size_t largestRead = std::size_t{1} << 30;

}  // namespace

// On Windows an open folder is its path: the file is reached by the path and its name.
FileRead readWholeFileIn(const Folder& folder, const std::string& name, std::size_t sizeLimit, std::size_t roomLimit)
{
    const auto widePath = systemPath(pathInside(folder, name));
    if (!widePath) {
        return {ReadOutcome::cannotOpen, {}, systemError(ERROR_NO_UNICODE_TRANSLATION)};
    }
    // Others may read the record meanwhile, but not write or delete it: what is read is the file
    // as it was opened. A folder cannot be opened this way at all.
    const win32::FileHandle file(::CreateFileW(widePath->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        return {ReadOutcome::cannotOpen, {}, lastError()};
    }
    // A device that a name stands for (CON, a pipe) is no record.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        return {ReadOutcome::cannotOpen, {}, std::make_error_code(std::errc::invalid_argument)};
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) {
        return {ReadOutcome::cannotOpen, {}, lastError()};
    }
    const auto fileSize = static_cast<unsigned long long>(size.QuadPart);
    if (fileSize > sizeLimit) {
        return {ReadOutcome::tooLarge, {}, std::make_error_code(std::errc::file_too_large)};
    }

    FileRead read{ReadOutcome::read, {}, {}};
    FileContent& content = read.content;
    // Not cleared first: only the bytes that the reads fill are ever looked at. A block this large
    // is the system's own allocation, whose pages take memory only once written.
    const std::size_t doubled = fileSize > roomLimit / 2 ? roomLimit : 2 * fileSize;
    content.roomSize_ = std::max<std::size_t>(fileSize, doubled);
    content.bytes_ = std::make_unique_for_overwrite<char[]>(content.roomSize_);
    while (content.size_ < fileSize) {
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(fileSize - content.size_, largestRead));
        DWORD got = 0;
        if (!::ReadFile(file.get(), content.bytes_.get() + content.size_, wanted, &got, nullptr)) {
            return {ReadOutcome::cannotOpen, {}, lastError()};
        }
        if (got == 0) {
            // Shorter than its size said, though no one could write it while it was open: the
            // record was not read whole.
            return {ReadOutcome::cannotOpen, {}, systemError(ERROR_HANDLE_EOF)};
        }
        content.size_ += got;
    }
    return read;
}

}  // namespace ugf2sgf::platform
