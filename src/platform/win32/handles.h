#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

// The system's handles, each owned by one object that closes it, and the writing of bytes to one.
namespace ugf2sgf::win32 {

// Owns one handle, which close ends; INVALID_HANDLE_VALUE and null stand for none.
template <BOOL(WINAPI* close)(HANDLE)>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    ~UniqueHandle() { reset(); }

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }
    void reset(HANDLE handle = INVALID_HANDLE_VALUE)
    {
        if (valid()) {
            close(handle_);
        }
        handle_ = handle;
    }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

// A file's, a folder's, a process's: closed with CloseHandle.
using FileHandle = UniqueHandle<::CloseHandle>;

// A second handle of this process to what handle stands for, with the same access; invalid, with
// the reason as the last error, when the system refuses.
FileHandle duplicated(HANDLE handle);

// Memory that a call hands over for LocalFree (FormatMessageW's, CommandLineToArgvW's).
struct LocalMemoryFree {
    void operator()(void* memory) const noexcept { ::LocalFree(memory); }
};
template <class T>
using LocalMemory = std::unique_ptr<T, LocalMemoryFree>;

// The system's search for the entries a pattern matches ("FOLDER\*", or one entry's own path), at
// the basic level, which leaves out the short 8.3 names: an entry is known by its long name alone.
class FindSearch {
public:
    explicit FindSearch(const std::wstring& pattern);
    // Whether the search started; if not, error() says why (ERROR_FILE_NOT_FOUND: nothing matched).
    bool started() const { return search_.valid(); }
    // The next entry found, the first one first; null at the end or on a failure, with the
    // reason in error() (ERROR_NO_MORE_FILES at the end).
    const WIN32_FIND_DATAW* next();
    DWORD error() const { return error_; }

private:
    WIN32_FIND_DATAW found_{};  // before search_, which fills it as it is made
    UniqueHandle<::FindClose> search_;
    bool firstPending_ = true;
    DWORD error_ = ERROR_SUCCESS;
};

// Writes every byte to the file, a pipe or a console's handle, in pieces that a DWORD counts;
// false, with the reason as the last error, when a write fails or writes nothing.
bool writeAll(HANDLE file, std::string_view bytes);

}  // namespace ugf2sgf::win32
