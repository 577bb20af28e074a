#include "conversion/code_page_932_to_utf8_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/system_code_page_932.h"
#include "support/utf8_text.h"

// The conversion's code page 932 table: the cutting of text into characters, the characters that
// matter in records, and every byte and pair against the system's own conversion.
namespace ugf2sgf {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

// The whole text in one piece, then finish.
std::string transcoded(std::string_view text)
{
    CodePage932ToUtf8Table transcoder;
    std::string utf8;
    transcoder.transcode(text, utf8);
    transcoder.finish(utf8);
    return utf8;
}

// The text in the pieces given, then finish.
std::string transcodedInPieces(const std::vector<std::string_view>& pieces)
{
    CodePage932ToUtf8Table transcoder;
    std::string utf8;
    for (const std::string_view piece : pieces) {
        transcoder.transcode(piece, utf8);
    }
    transcoder.finish(utf8);
    return utf8;
}

bool isLead(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

struct CharacterCase {
    std::string name;
    std::string codePage932;
    std::string utf8;
};

void PrintTo(const CharacterCase& characterCase, std::ostream* out)
{
    *out << characterCase.name;
}

class Characters : public ::testing::TestWithParam<CharacterCase> {};

TEST_P(Characters, BecomeTheirUtf8)
{
    EXPECT_EQ(transcoded(GetParam().codePage932), GetParam().utf8);
}

const std::vector<CharacterCase> characterCases = {
    {"AsciiAsItIs", "Sai ]\\[;()\r\n~\x7F", "Sai ]\\[;()\r\n~\x7F"},
    {"SecondByteBackslash", "\x83\x5C", "ソ"},
    {"SecondByteBracket", "\x83\x5D", "ゾ"},
    {"DelimitersAsSecondBytes", "\x8F\x5C\x95\x5C\x8D\x5D\x91\x5D", "十表江曽"},
    {"SecondByteAlsoALeadByte", "\x81\x81\x40", "＝@"},
    {"KanjiAndKanaAmongAscii", "PB[\x8E\x52\x93\x63\x91\xBE\x98\x59 9\x92\x69]", "PB[山田太郎 9段]"},
    {"HalfWidthKatakana", "\xA1\xB1\xBB\xB2\xDF", "｡ｱｻｲﾟ"},
    {"NecAndIbmExtensions", "\x87\x40\xFA\x40\xED\x40", "①ⅰ纊"},
    // The user-defined area is private use, as the C library and Windows map it.
    {"UserDefinedArea", "\xF0\x40\xF9\xFC", "\xEE\x80\x80\xEE\x9D\x97"},
    {"UndefinedPair", "a\x85\x40z", "a\xEF\xBF\xBDz"},
    {"UndefinedPairsAmongCharacters", "\x83\x5C\xFC\xFC\x83\x5D\x81\x7F\xB1", "ソ\xEF\xBF\xBDゾ\xEF\xBF\xBDｱ"},
    // The byte after a lead byte belongs to its character, whatever it is: one U+FFFD for both.
    {"LeadByteBeforeLineFeed", "a\x81\nb", "a\xEF\xBF\xBD" "b"},
    {"LeadByteBeforeSpace", "\x9F ", "\xEF\xBF\xBD"},
    {"LeadByteBeforeUndefinedByte", "\x81\xFD!", "\xEF\xBF\xBD!"},
    {"UndefinedSingleBytes", "\x80" "a\xA0" "b\xFD\xFE\xFF", "\xEF\xBF\xBD" "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"LoneLeadByteAtTheEnd", "ab\x83", "ab\xEF\xBF\xBD"},
    {"Empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(CodePage932, Characters, ::testing::ValuesIn(characterCases),
                         [](const ::testing::TestParamInfo<CharacterCase>& info) { return info.param.name; });

TEST(CodePage932ToUtf8, CopiesEveryAsciiByte)
{
    std::string ascii;
    for (int byte = 0; byte < 0x80; ++byte) {
        ascii += static_cast<char>(byte);
    }
    EXPECT_EQ(transcoded(ascii + ascii), ascii + ascii);
}

TEST(CodePage932ToUtf8, GivesEverySingleByteItsCharacterOrTheReplacement)
{
    for (int value = 0x80; value <= 0xFF; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        std::string expected(replacement);
        if (byte >= 0xA1 && byte <= 0xDF) {
            // U+FF61 to U+FF9F: EF BD A1 to EF BD BF, then EF BE 80 to EF BE 9F.
            const unsigned codePoint = 0xFF61u + (byte - 0xA1u);
            expected = {'\xEF', static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (codePoint & 0x3F))};
        }
        // Alone, a lead byte ends the text without its second byte.
        EXPECT_EQ(transcoded(std::string(1, static_cast<char>(byte))), expected) << "byte " << value;
    }
}

// Each lead byte with each of the 256 bytes after it is one character: one code point, never two.
TEST(CodePage932ToUtf8, MakesEveryPairOneCharacter)
{
    std::string allPairs;
    std::string eachAlone;
    int refused = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLead(static_cast<unsigned char>(lead))) {
            continue;
        }
        for (int second = 0; second <= 0xFF; ++second) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(second)};
            const std::string utf8 = transcoded(pair);
            const auto codePoints = testing::utf8CodePoints(utf8);
            ASSERT_TRUE(codePoints.has_value()) << "pair " << lead << " " << second;
            ASSERT_EQ(codePoints->size(), 1u) << "pair " << lead << " " << second;
            refused += utf8 == replacement ? 1 : 0;
            allPairs += pair;
            eachAlone += utf8;
        }
    }
    // Valid and refused pairs side by side come out as each does alone.
    EXPECT_EQ(transcoded(allPairs), eachAlone);
    // Code page 932 defines 9,604 pairs: 7,724 characters of JIS X 0208 and the NEC and IBM
    // extensions, and 1,880 of the user-defined area. The rest of 60 lead bytes times 256 are refused.
    EXPECT_EQ(60 * 256 - refused, 7724 + 1880);
}

// A text with every kind of character, a lead byte at either end and delimiters as second bytes.
const std::string mixedText =
    "\x83(;PB[\x83\x5C\x83\x5D\\]]\r\n\xA1\xDF\x80\xA0\xFD\xFE\xFF\x85\x40\x81\n\x8E\x52\x81\x81\x40"
    "ASCII run of more than eight bytes\xB1\x9F";

TEST(CodePage932ToUtf8, GivesTheSameTextWhereverThePiecesAreCut)
{
    const std::string whole = transcoded(mixedText);
    const std::string_view text = mixedText;
    for (std::size_t first = 0; first <= text.size(); ++first) {
        for (std::size_t second = first; second <= text.size(); ++second) {
            ASSERT_EQ(transcodedInPieces({text.substr(0, first), text.substr(first, second - first),
                                          text.substr(second)}),
                      whole)
                << "cut at " << first << " and " << second;
        }
    }
    std::vector<std::string_view> bytes;
    for (std::size_t at = 0; at < text.size(); ++at) {
        bytes.push_back(text.substr(at, 1));
        bytes.push_back({});
    }
    EXPECT_EQ(transcodedInPieces(bytes), whole);
}

TEST(CodePage932ToUtf8, PairsALeadByteEndingAPieceWithTheNextPiece)
{
    CodePage932ToUtf8Table transcoder;
    std::string utf8;
    transcoder.transcode("a\x83", utf8);
    EXPECT_EQ(utf8, "a");
    transcoder.transcode("", utf8);
    transcoder.transcode("\x5C" "b", utf8);
    EXPECT_EQ(utf8, "aソb");
}

TEST(CodePage932ToUtf8, StartsAfreshAfterFinish)
{
    CodePage932ToUtf8Table transcoder;
    std::string utf8;
    transcoder.transcode("\x83", utf8);
    transcoder.finish(utf8);
    transcoder.transcode("\x5C", utf8);
    transcoder.finish(utf8);
    EXPECT_EQ(utf8, std::string(replacement) + "\\");
}

// The table against the system's own conversion (the C library's CP932 conversion; on Windows,
// MultiByteToWideChar): every text of one and two bytes, and long texts cut into pieces anywhere.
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
        if (transcodedInPieces({single}) != bySystem({single})) {
            ADD_FAILURE() << "byte " << hexOf(single) << ": " << hexOf(transcodedInPieces({single})) << " against "
                          << hexOf(bySystem({single}));
            ++differences;
        }
        for (int second = 0; second < 256 && differences < 20; ++second) {
            const std::string pair{static_cast<char>(first), static_cast<char>(second)};
            if (transcodedInPieces({pair}) != bySystem({pair})) {
                ADD_FAILURE() << "bytes " << hexOf(pair) << ": " << hexOf(transcodedInPieces({pair})) << " against "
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
        EXPECT_EQ(transcodedInPieces(pieces), bySystem(pieces)) << "pieces of " << pieceSize;
    }
}

}  // namespace
}  // namespace ugf2sgf
