#include "conversion/code_page_932_to_utf8_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/system_code_page_932.h"

// The table against the system's own conversion (the C library's CP932 conversion; on Windows,
// MultiByteToWideChar): every text of one and two bytes, and long texts cut into pieces anywhere.
namespace ugf2sgf {
namespace {

std::string byTable(const std::vector<std::string_view>& pieces)
{
    CodePage932ToUtf8Table transcoder;
    std::string utf8;
    for (const std::string_view piece : pieces) {
        transcoder.transcode(piece, utf8);
    }
    transcoder.finish(utf8);
    return utf8;
}

std::string bySystem(const std::vector<std::string_view>& pieces)
{
    std::string whole;
    for (const std::string_view piece : pieces) {
        whole += piece;
    }
    return testing::systemCodePage932ToUtf8(whole);
}

std::string hexOf(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char byte : bytes) {
        hex += digits[static_cast<unsigned char>(byte) >> 4];
        hex += digits[static_cast<unsigned char>(byte) & 0xF];
    }
    return hex;
}

TEST(CodePage932Table, EveryByteAndEveryPairAsTheSystemConvertsIt)
{
    int differences = 0;
    for (int first = 0; first < 256; ++first) {
        const std::string single(1, static_cast<char>(first));
        if (byTable({single}) != bySystem({single})) {
            ADD_FAILURE() << "byte " << hexOf(single) << ": " << hexOf(byTable({single})) << " against "
                          << hexOf(bySystem({single}));
            ++differences;
        }
        for (int second = 0; second < 256 && differences < 20; ++second) {
            const std::string pair{static_cast<char>(first), static_cast<char>(second)};
            if (byTable({pair}) != bySystem({pair})) {
                ADD_FAILURE() << "bytes " << hexOf(pair) << ": " << hexOf(byTable({pair})) << " against "
                              << hexOf(bySystem({pair}));
                ++differences;
            }
        }
    }
}

// Every pair in one text, then the same text cut at every few bytes, lead bytes left at a
// piece's end among them.
TEST(CodePage932Table, LongTextsInPiecesAsTheSystemConvertsThem)
{
    std::string text;
    for (int first = 0x20; first < 256; ++first) {
        for (int second = 0x20; second < 256; second += 3) {
            text += static_cast<char>(first);
            text += static_cast<char>(second);
            text += "A\r\n";
        }
    }
    text += '\x81';  // a lead byte that ends the text
    const std::string_view whole(text);
    for (const std::size_t pieceSize : {whole.size(), std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{4096}}) {
        std::vector<std::string_view> pieces;
        for (std::size_t at = 0; at < whole.size(); at += pieceSize) {
            pieces.push_back(whole.substr(at, pieceSize));
        }
        EXPECT_EQ(byTable(pieces), bySystem(pieces)) << "pieces of " << pieceSize;
    }
}

}  // namespace
}  // namespace ugf2sgf
