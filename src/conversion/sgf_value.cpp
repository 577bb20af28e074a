#include "conversion/sgf_value.h"

#include "conversion/code_page_932.h"

namespace ugf2sgf {
namespace {

// Only malformed text ends a value in a lead byte. Written as it is, a code page 932 reader would
// pair it with the closing "]" and never see the value end.
constexpr char malformedLeadByte = '?';

}  // namespace

void appendEscapedValue(std::string& output, std::string_view value)
{
    for (std::size_t at = 0; at < value.size(); ++at) {
        const auto byte = static_cast<unsigned char>(value[at]);
        if (isLeadByte(byte)) {
            if (at + 1 == value.size()) {
                output += malformedLeadByte;
                break;
            }
            output += value[at];
            output += value[++at];
            continue;
        }
        if (byte == ']' || byte == '\\') {
            output += '\\';
        }
        output += value[at];
    }
}

}  // namespace ugf2sgf
