#pragma once

#include <string_view>

#include "conversion/sgf_output.h"

namespace ugf2sgf {

// Appends a property value or move coordinate so that it cannot end its value early or inject
// properties: a single-byte "]" or "\" is written as "\]" or "\\". A code page 932 lead byte and
// the byte after it are copied together and never escaped, so a character such as 0x83 0x5C
// stays exactly those two bytes. A lead byte that ends the value, which only malformed text holds,
// is written as "?" so that the closing "]" stays a delimiter. Every other byte is copied unchanged.
void appendEscapedValue(SgfOutput& output, std::string_view value);

// The same escaping for a value that comes in parts, such as a record's value with some of its
// bytes left out: the output is that of appendEscapedValue on the parts joined, so a lead byte
// that ends one part is paired with the first byte of the next.
class EscapedValue {
public:
    explicit EscapedValue(SgfOutput& output) : output_(output) {}
    void append(std::string_view part);
    // The value is complete: a lead byte still waiting for its second byte is written as "?".
    void finish();

private:
    SgfOutput& output_;
    char waitingLeadByte_ = 0;
    bool leadByteWaits_ = false;
};

}  // namespace ugf2sgf
