// Writes the tables of conversion/code_page_932_to_utf8_table.cpp from the C library's CP932
// conversion:
//   make_code_page_932_table SOURCE_FOLDER/src/conversion
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "conversion/code_page_932.h"
#include "support/system_code_page_932.h"

namespace {

// U+FFFD marks bytes with no character, and add writes it as 0, the table's empty entry.
constexpr char32_t undefined = 0xFFFD;

// The one character that the system's transcoder gives the bytes, or U+FFFD.
char32_t characterOf(std::string_view bytes)
{
    const std::string utf8 = ugf2sgf::testing::systemCodePage932ToUtf8(bytes);
    const auto byte = [&](std::size_t n) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[n])); };
    // Decodes the transcoder's UTF-8 by its length: one ASCII byte, two bytes (C2 A5 gives (0x02
    // << 6) | 0x25 = 0xA5), or three bytes; an empty result, four bytes or a malformed sequence
    // all throw.
    if (utf8.size() == 1 && byte(0) < 0x80) {
        return byte(0);
    }
    if (utf8.size() == 2 && (byte(0) & 0xE0) == 0xC0) {
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    }
    if (utf8.size() == 3 && (byte(0) & 0xF0) == 0xE0) {
        return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    }
    throw std::runtime_error("not one character of the basic plane: " + utf8);
}

// Sixteen entries a line; 0 stands for a byte or pair without a character.
class TableFile {
public:
    explicit TableFile(const std::string& path) : out_(path, std::ios::binary)
    {
        if (!out_) {
            throw std::runtime_error("cannot write " + path);
        }
        out_ << "// Made by tests/conversion/make_code_page_932_table.cpp from the C library's CP932 conversion.\n";
    }
    void add(char32_t character)
    {
        char entry[16];
        std::snprintf(entry, sizeof entry, "0x%04X,", static_cast<unsigned>(character == undefined ? 0 : character));
        // Puts a space before each entry except the first of a line, and a newline after every
        // sixteenth entry.
        out_ << (count_ % 16 == 0 ? "" : " ") << entry << (count_ % 16 == 15 ? "\n" : "");
        ++count_;
    }
    // Ends a last, partial line with a newline, because a full line already has one.
    ~TableFile()
    {
        if (count_ % 16 != 0) {
            out_ << "\n";
        }
    }

private:
    std::ofstream out_;
    int count_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_code_page_932_table FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    try {
        {
            TableFile single(folder + "/code_page_932_table_single.inc");
            // One entry for each byte from 0x80 to 0xFF. A lead byte has no character on its own
            // and gets 0 without the transcoder being asked.
            for (int byte = 0x80; byte <= 0xFF; ++byte) {
                const bool lead = ugf2sgf::isLeadByte(static_cast<unsigned char>(byte));
                single.add(lead ? undefined : characterOf(std::string(1, static_cast<char>(byte))));
            }
        }
        TableFile pairs(folder + "/code_page_932_table_pairs.inc");
        // Only lead bytes, as ugf2sgf::isLeadByte decides, get rows, each of 189 entries for the
        // trail bytes 0x40 to 0xFC in order.
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!ugf2sgf::isLeadByte(static_cast<unsigned char>(lead))) {
                continue;
            }
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                pairs.add(characterOf(std::string{static_cast<char>(lead), static_cast<char>(trail)}));
            }
        }
    } catch (const std::exception& failure) {
        std::cerr << "make_code_page_932_table: " << failure.what() << "\n";
        return 1;
    }
    return 0;
}
