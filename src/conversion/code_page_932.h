#pragma once

// Record texts are code page 932 (Shift-JIS): a lead byte and the byte after it form one
// character, and that second byte must never be read as a line break or an SGF delimiter.
namespace ugf2sgf {

constexpr bool isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace ugf2sgf
