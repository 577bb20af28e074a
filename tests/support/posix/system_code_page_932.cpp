/*
 * Converts one code page 932 character of one or two bytes to UTF-8 with the C library's iconv.
 * The converter is opened once per thread and closed when the thread ends. Each call writes into a
 * fixed eight-byte buffer and then resets the converter, so no state left by one character carries
 * over to the next.
 */
#include "support/system_code_page_932.h"

#include <iconv.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace ugf2sgf::testing {

std::optional<std::string> systemUtf8OfCharacter(std::string_view character)
{
    struct Close {
        void operator()(void* converter) const { iconv_close(static_cast<iconv_t>(converter)); }
    };
    // Opened on the first call in each thread. If the library has no such conversion, that call
    // throws instead of returning nothing.
    thread_local const std::unique_ptr<void, Close> converter = [] {
        const iconv_t opened = iconv_open("UTF-8", "CP932");
        if (opened == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("the C library has no CP932 to UTF-8 conversion");
        }
        return std::unique_ptr<void, Close>(opened);
    }();
    std::array<char, 8> converted{};
    // iconv takes a pointer to non-const input but only reads it.
    char* in = const_cast<char*>(character.data());
    std::size_t inLeft = character.size();
    char* out = converted.data();
    std::size_t outLeft = converted.size();
    const std::size_t result = iconv(static_cast<iconv_t>(converter.get()), &in, &inLeft, &out, &outLeft);
    // The call with all null arguments puts the converter back in its initial state, ready for the
    // next character.
    iconv(static_cast<iconv_t>(converter.get()), nullptr, nullptr, nullptr, nullptr);
    // A character the library refuses, or one that leaves input bytes unconverted, gives nothing.
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    return std::string(converted.data(), converted.size() - outLeft);
}

}  // namespace ugf2sgf::testing
