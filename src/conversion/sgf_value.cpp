#include "conversion/sgf_value.h"

#include <algorithm>

#include "conversion/code_page_932.h"

namespace ugf2sgf {
namespace {

// Only malformed text ends a value in a lead byte. Written as it is, a code page 932 reader would
// pair it with the closing "]" and never see the value end.
constexpr char malformedLeadByte = '?';

// A byte that is copied as it is: single-byte, and neither "]" nor "\".
constexpr bool isPlainValueByte(char byte)
{
    return !isLeadByte(static_cast<unsigned char>(byte)) && byte != ']' && byte != '\\';
}

}  // namespace

void EscapedValue::append(std::string_view part)
{
    std::size_t at = 0;
    if (leadByteWaits_ && !part.empty()) {
        output_.append(waitingLeadByte_);
        output_.append(part[0]);
        leadByteWaits_ = false;
        at = 1;
    }
    while (at < part.size()) {
        // Runs of plain bytes, which is most of any value, go out in one piece.
        const auto plainEnd = std::find_if_not(part.begin() + static_cast<std::ptrdiff_t>(at), part.end(), isPlainValueByte);
        const auto plainLength = static_cast<std::size_t>(plainEnd - part.begin()) - at;
        output_.append(part.substr(at, plainLength));
        at += plainLength;
        if (at == part.size()) {
            break;
        }
        const char byte = part[at];
        if (isLeadByte(static_cast<unsigned char>(byte))) {
            if (at + 1 == part.size()) {
                waitingLeadByte_ = byte;
                leadByteWaits_ = true;
                break;
            }
            output_.append(part.substr(at, 2));
            at += 2;
            continue;
        }
        output_.append('\\');
        output_.append(byte);
        ++at;
    }
}

void EscapedValue::finish()
{
    if (leadByteWaits_) {
        output_.append(malformedLeadByte);
        leadByteWaits_ = false;
    }
}

void appendEscapedValue(SgfOutput& output, std::string_view value)
{
    EscapedValue escaped(output);
    escaped.append(value);
    escaped.finish();
}

}  // namespace ugf2sgf
