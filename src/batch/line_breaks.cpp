#include "batch/line_breaks.h"

#include <cstring>

#include "conversion/code_page_932.h"

namespace ugf2sgf {
namespace {

constexpr char cr = '\r';
constexpr char lf = '\n';

// Length of the unit that starts at `at`: a double-byte character or a CR LF pair is 2 bytes,
// anything else 1 (a lead byte that ends the text stands alone).
std::size_t unitLength(const std::string& text, std::size_t at)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    const bool hasNext = at + 1 < text.size();
    if (hasNext && (isLeadByte(byte) || (byte == cr && text[at + 1] == lf))) {
        return 2;
    }
    return 1;
}

bool isLoneBreak(const std::string& text, std::size_t at, std::size_t length)
{
    return length == 1 && (text[at] == cr || text[at] == lf);
}

}  // namespace

std::string withCrLfLineBreaks(std::string text)
{
    if (const void* zero = std::memchr(text.data(), '\0', text.size())) {
        text.resize(static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()));
    }

    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = unitLength(text, at);
        if (isLoneBreak(text, at, length)) {
            break;
        }
        at += length;
    }
    if (at >= text.size()) {
        return text;
    }

    std::string normalised;
    normalised.reserve(text.size() + text.size() / 8 + 2);
    normalised.append(text, 0, at);
    while (at < text.size()) {
        const std::size_t length = unitLength(text, at);
        if (isLoneBreak(text, at, length)) {
            normalised += "\r\n";
        } else {
            normalised.append(text, at, length);
        }
        at += length;
    }
    return normalised;
}

}  // namespace ugf2sgf
