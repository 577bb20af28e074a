#include "platform/standard_streams.h"

#include "platform/win32/handles.h"
#include "platform/win32/wide_text.h"

#include <windows.h>

#include <array>
#include <streambuf>
#include <string>

namespace ugf2sgf::platform {
namespace {

// The length of the UTF-8 sequence a byte starts; 1 for a byte that starts none.
std::size_t sequenceLength(unsigned char byte)
{
    if (byte >= 0xF0 && byte < 0xF8) {
        return 4;
    }
    if (byte >= 0xE0) {
        return byte < 0xF0 ? 3 : 1;
    }
    return byte >= 0xC0 ? 2 : 1;
}

// The bytes from the end of text that start a UTF-8 sequence the text does not finish.
std::size_t unfinishedTail(std::string_view text)
{
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) != 0x80) {
            return sequenceLength(byte) > back ? back : 0;
        }
    }
    return 0;
}

// A standard handle as a byte stream. A console gets the text as UTF-16 through WriteConsoleW
// (with its escape sequences on, for the progress line's erase); anything else gets the bytes
// with WriteFile, no line break translated, so that a pipe or a file holds what Linux writes.
class HandleBuffer : public std::streambuf {
public:
    explicit HandleBuffer(DWORD which) : handle_(::GetStdHandle(which))
    {
        DWORD mode = 0;
        console_ = ::GetConsoleMode(handle_, &mode) != 0;
        if (console_) {
            ::SetConsoleMode(handle_, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    HandleBuffer(const HandleBuffer&) = delete;
    HandleBuffer& operator=(const HandleBuffer&) = delete;
    ~HandleBuffer() override { sync(); }

protected:
    int_type overflow(int_type character) override
    {
        if (!writeOut()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(character);
            pbump(1);
        }
        return traits_type::not_eof(character);
    }

    int sync() override { return writeOut() ? 0 : -1; }

private:
    bool writeOut()
    {
        const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        const bool written = console_ ? writeToConsole(pending) : win32::writeAll(handle_, pending);
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return written;
    }

    // A character cut by the buffer's end waits for its other bytes.
    bool writeToConsole(std::string_view bytes)
    {
        unfinished_.append(bytes);
        const std::size_t tail = unfinishedTail(unfinished_);
        const std::string_view whole(unfinished_.data(), unfinished_.size() - tail);
        // Text that is not UTF-8 goes out byte by byte in the console's own code page.
        std::wstring wide;
        if (const auto converted = win32::wideFromUtf8(whole)) {
            wide = *converted;
        } else {
            for (const char byte : whole) {
                wide += static_cast<wchar_t>(static_cast<unsigned char>(byte));
            }
        }
        unfinished_.erase(0, whole.size());
        std::wstring_view left = wide;
        while (!left.empty()) {
            DWORD written = 0;
            if (!::WriteConsoleW(handle_, left.data(), static_cast<DWORD>(left.size()), &written, nullptr) || written == 0) {
                return false;
            }
            left.remove_prefix(written);
        }
        return true;
    }

    HANDLE handle_;
    bool console_ = false;
    std::array<char, 4096> buffer_{};
    std::string unfinished_;
};

}  // namespace

std::ostream& standardOutput()
{
    static HandleBuffer buffer(STD_OUTPUT_HANDLE);
    static std::ostream stream(&buffer);
    return stream;
}

std::ostream& standardError()
{
    static HandleBuffer buffer(STD_ERROR_HANDLE);
    static std::ostream stream(&buffer);
    stream.setf(std::ios_base::unitbuf);
    return stream;
}

// Windows sends no signal: a write to a closed pipe fails (ERROR_NO_DATA), and WriteFile says so.
void failWritesToClosedPipes() {}

}  // namespace ugf2sgf::platform
