#include "platform/code_page_932_to_utf8.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <system_error>
#include <type_traits>

#include "conversion/code_page_932.h"

namespace ugf2sgf::platform {
namespace {

static_assert(std::is_same_v<iconv_t, void*>, "the converter is kept as a void pointer");

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";  // U+FFFD
constexpr std::size_t longestUtf8PerByte = 3;  // a single byte of half-width katakana, or U+FFFD
constexpr std::size_t iconvFailed = static_cast<std::size_t>(-1);

// Converts all of input into output and gives the number of bytes written; false when iconv
// refused any of it, and what it wrote then is to be dropped.
bool convertWhole(iconv_t converter, std::string_view input, char* output, std::size_t capacity,
                  std::size_t& written)
{
    // iconv takes a pointer to non-const input but only reads it.
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output;
    std::size_t outLeft = capacity;
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    if (result == iconvFailed || inLeft != 0) {
        // Back to the initial state, so that the next conversion does not depend on this one.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    written = capacity - outLeft;
    return true;
}

}  // namespace

void CodePage932ToUtf8::ConverterClose::operator()(void* converter) const
{
    iconv_close(converter);
}

CodePage932ToUtf8::CodePage932ToUtf8()
{
    const iconv_t converter = iconv_open("UTF-8", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        if (errno == ENOMEM) {
            throw std::bad_alloc();
        }
        throw std::system_error(errno, std::generic_category(), "iconv_open from CP932 to UTF-8");
    }
    converter_.reset(converter);
}

void CodePage932ToUtf8::appendCharacters(std::string_view characters, std::string& utf8)
{
    if (characters.empty()) {
        return;
    }
    // Valid text, the usual case, goes through iconv in one call.
    const std::size_t before = utf8.size();
    utf8.resize(before + characters.size() * longestUtf8PerByte);
    std::size_t written = 0;
    if (convertWhole(static_cast<iconv_t>(converter_.get()), characters, utf8.data() + before,
                     utf8.size() - before, written)) {
        utf8.resize(before + written);
        return;
    }
    // Some character was refused: again one at a time, so that each refused one is one U+FFFD.
    utf8.resize(before);
    for (std::size_t at = 0; at < characters.size();) {
        const std::size_t length = isLeadByte(static_cast<unsigned char>(characters[at])) ? 2 : 1;
        appendCharacter(characters.substr(at, length), utf8);
        at += length;
    }
}

void CodePage932ToUtf8::appendCharacter(std::string_view character, std::string& utf8)
{
    std::array<char, 8> converted{};
    std::size_t written = 0;
    if (convertWhole(static_cast<iconv_t>(converter_.get()), character, converted.data(), converted.size(),
                     written)) {
        utf8.append(converted.data(), written);
    } else {
        utf8 += replacementCharacter;
    }
}

}  // namespace ugf2sgf::platform
