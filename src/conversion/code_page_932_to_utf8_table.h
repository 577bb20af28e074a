#pragma once

#include <string>
#include <string_view>

namespace ugf2sgf {

// Transcodes code page 932 text to UTF-8 without calling the system: a table holds what the C
// library's CP932 conversion gives for every byte and every pair (code_page_932_table.inc, made
// by tests/conversion/make_code_page_932_table.cpp and checked against it on every test run).
// Characters are split as the record is split everywhere else: a lead byte (0x81-0x9F,
// 0xE0-0xFC) and the byte after it are one character, every other byte is one. A pair that code
// page 932 does not define, the bytes 0x80, 0xA0 and 0xFD-0xFF, and a lead byte that ends the
// text each become one U+FFFD. The text may come in pieces of any size: a lead byte that ends a
// piece is kept and paired with the first byte of the next.
class CodePage932ToUtf8Table {
public:
    // Appends the UTF-8 of every whole character of the piece to utf8.
    void transcode(std::string_view piece, std::string& utf8);

    // Appends U+FFFD for a lead byte left over from the last piece, and starts afresh.
    void finish(std::string& utf8);

private:
    char pendingLeadByte_ = 0;
    bool hasPendingLeadByte_ = false;
};

// The character code page 932 gives one byte of 0x80 or more, or a lead byte and the byte after
// it; 0 where it defines none.
char16_t codePage932SingleByte(unsigned char byte);
char16_t codePage932Pair(unsigned char lead, unsigned char trail);

}  // namespace ugf2sgf
