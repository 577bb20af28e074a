#include "platform/code_page_932_to_utf8.h"

#include <windows.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "conversion/code_page_932.h"

namespace ugf2sgf::platform {
namespace {

constexpr UINT codePage932 = 932;
constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

void appendUtf8(char32_t character, std::string& utf8)
{
    if (character < 0x80) {
        utf8 += static_cast<char>(character);
    } else if (character < 0x800) {
        utf8 += static_cast<char>(0xC0 | (character >> 6));
        utf8 += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        utf8 += static_cast<char>(0xE0 | (character >> 12));
        utf8 += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (character & 0x3F));
    }
}

bool isSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The system's conversion of whole characters; false when it refuses any of them.
bool toUtf16(std::string_view characters, std::wstring& wide)
{
    if (characters.size() > INT_MAX) {
        return false;
    }
    const int size = static_cast<int>(characters.size());
    // Code page 932 gives one UTF-16 unit per character at most, so as many units as bytes suffice.
    wide.resize(characters.size());
    const int length = ::MultiByteToWideChar(codePage932, MB_ERR_INVALID_CHARS, characters.data(), size, wide.data(), size);
    if (length <= 0) {
        return false;
    }
    wide.resize(static_cast<std::size_t>(length));
    return true;
}

}  // namespace

// Windows converts with MultiByteToWideChar: there is no converter to hold.
void CodePage932ToUtf8::ConverterClose::operator()(void*) const {}

CodePage932ToUtf8::CodePage932ToUtf8()
{
    if (!::IsValidCodePage(codePage932)) {
        throw std::system_error(static_cast<int>(ERROR_INVALID_PARAMETER), std::system_category(),
                                "code page 932 is not installed");
    }
}

void CodePage932ToUtf8::appendCharacters(std::string_view characters, std::string& utf8)
{
    if (characters.empty()) {
        return;
    }
    // Valid text, the usual case, goes through the system in one call. It must give exactly one
    // unit per character, none of them a surrogate: a pair the system took as two characters (a
    // lead byte and a line break, say) would shift everything after it.
    thread_local std::wstring wide;
    std::size_t characterCount = 0;
    for (std::size_t at = 0; at < characters.size(); ++characterCount) {
        at += isLeadByte(static_cast<unsigned char>(characters[at])) ? 2 : 1;
    }
    if (toUtf16(characters, wide) && wide.size() == characterCount) {
        bool whole = true;
        for (const wchar_t unit : wide) {
            whole = whole && !isSurrogate(unit);
        }
        if (whole) {
            for (const wchar_t unit : wide) {
                appendUtf8(static_cast<char32_t>(unit), utf8);
            }
            return;
        }
    }
    // Some character was refused: again one at a time, so that each refused one is one U+FFFD.
    for (std::size_t at = 0; at < characters.size();) {
        const std::size_t length = isLeadByte(static_cast<unsigned char>(characters[at])) ? 2 : 1;
        appendCharacter(characters.substr(at, length), utf8);
        at += length;
    }
}

void CodePage932ToUtf8::appendCharacter(std::string_view character, std::string& utf8)
{
    std::wstring wide;
    if (toUtf16(character, wide) && wide.size() == 1 && !isSurrogate(wide[0])) {
        appendUtf8(static_cast<char32_t>(wide[0]), utf8);
    } else {
        utf8 += replacementCharacter;
    }
}

}  // namespace ugf2sgf::platform
