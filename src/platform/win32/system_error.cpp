#include "platform/win32/system_error.h"

#include "platform/win32/handles.h"
#include "platform/win32/user_language.h"
#include "platform/win32/wide_text.h"

#include <optional>
#include <string>

namespace ugf2sgf::platform {
namespace {

// Windows' own codes, with the system's message for each.
class WindowsCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "windows"; }

    std::string message(int code) const override
    {
        // In the language of the programs' texts; where the system has no message in it, in its
        // own choice for the user.
        wchar_t* text = nullptr;
        const auto format = [&](LANGID language) {
            return ::FormatMessageW(
                FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                static_cast<DWORD>(code), language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        };
        DWORD length = format(userLanguageId());
        if (length == 0) {
            length = format(0);
        }
        const win32::LocalMemory<wchar_t> owned(text);
        std::wstring wide(text != nullptr ? text : L"", length);
        // The system's sentences end in ".\r\n" (or "。"); a reason is shown as a phrase, as strerror's are.
        while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L'.' || wide.back() == L' '
                                 || wide.back() == L'\u3002')) {
            wide.pop_back();
        }
        const std::optional<std::string> utf8 = win32::utf8FromWide(wide);
        return utf8 && !utf8->empty() ? *utf8 : "Windows error " + std::to_string(code);
    }
};

const WindowsCategory windowsCategory;

}  // namespace

std::error_code systemError(DWORD code)
{
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return std::make_error_code(std::errc::no_such_file_or_directory);
    case ERROR_ACCESS_DENIED: return std::make_error_code(std::errc::permission_denied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return std::make_error_code(std::errc::no_space_on_device);
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return std::make_error_code(std::errc::file_exists);
    case ERROR_DIRECTORY: return std::make_error_code(std::errc::not_a_directory);
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return std::make_error_code(std::errc::not_enough_memory);
    default: return std::error_code(static_cast<int>(code), windowsCategory);
    }
}

}  // namespace ugf2sgf::platform
