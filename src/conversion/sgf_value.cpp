#include "conversion/sgf_value.h"

#include "conversion/code_page_932.h"

namespace ugf2sgf {

void appendEscapedValue(std::string& output, std::string_view value)
{
    for (std::size_t at = 0; at < value.size(); ++at) {
        const auto byte = static_cast<unsigned char>(value[at]);
        if (isLeadByte(byte) && at + 1 < value.size()) {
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
