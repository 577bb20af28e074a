#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace ugf2sgf::platform {

// Transcodes code page 932 text to UTF-8 with the system's conversion (the C library's iconv;
// MultiByteToWideChar on Windows), character by character as the record is split everywhere else: a lead byte (0x81-0x9F, 0xE0-0xFC) and the byte after it
// are one character, every other byte is one. A pair that code page 932 does not define, the
// bytes 0x80, 0xA0 and 0xFD-0xFF, and a lead byte that ends the text each become one U+FFFD.
// The text may come in pieces of any size: a lead byte that ends a piece is kept and paired with
// the first byte of the next, so the result never depends on where the pieces were cut.
class CodePage932ToUtf8 {
public:
    // Throws std::bad_alloc when there is no memory for the converter, std::system_error when the
    // C library has no CP932 to UTF-8 conversion.
    CodePage932ToUtf8();

    // Appends the UTF-8 of every whole character of the piece to utf8.
    void transcode(std::string_view piece, std::string& utf8);

    // Appends U+FFFD for a lead byte left over from the last piece, and starts afresh.
    void finish(std::string& utf8);

private:
    struct ConverterClose {
        void operator()(void* converter) const;
    };

    // Characters of one or two bytes, none of them ASCII or undefined single bytes.
    void appendCharacters(std::string_view characters, std::string& utf8);
    // Exactly one character; U+FFFD when iconv does not take it whole.
    void appendCharacter(std::string_view character, std::string& utf8);

    std::unique_ptr<void, ConverterClose> converter_;
    char pendingLeadByte_ = 0;
    bool hasPendingLeadByte_ = false;
};

}  // namespace ugf2sgf::platform
