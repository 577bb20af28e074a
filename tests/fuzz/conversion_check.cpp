#include "conversion_check.h"

#include "batch/utf8_output.h"
#include "conversion/convert_record.h"
#include "conversion/literal_conversion.h"
#include "conversion/move_list_oracle.h"
#include "conversion/code_page_932_to_utf8_table.h"
#include "sgf_tokens.h"
#include "support/utf8_text.h"

#include <array>
#include <cstddef>
#include <utility>

namespace ugf2sgf::testing {
namespace {

struct FixedProperty {
    std::string_view identifier;
    std::string_view value;
};

constexpr std::array<FixedProperty, 3> openingProperties{{{"GM", "1"}, {"FF", "1"}, {"SZ", "19"}}};
constexpr std::array<std::string_view, 8> gameInformationOrder{"PB", "PW", "GN", "DT",
                                                                "PC", "RE", "KM", "HA"};
// A coordinate is two bytes: two single-byte characters, or one double-byte character.
constexpr std::size_t coordinateLength = 2;

// The same conversion passed on in the smallest pieces, which split the text anywhere.
std::string convertedInSmallPieces(std::string_view recordText)
{
    SgfTextSink joined;
    SgfOutput output(joined, SgfOutput::smallestPieceSize);
    appendSgfText(recordText, output);
    output.finish();
    return joined.takeText();
}

std::string rootFault(const SgfNode& root)
{
    std::size_t at = 0;
    for (const FixedProperty& fixed : openingProperties) {
        if (at == root.size() || root[at].identifier != fixed.identifier ||
            root[at].values != std::vector<std::string>{std::string(fixed.value)}) {
            return "the root node does not open with GM[1]FF[1]SZ[19]";
        }
        ++at;
    }
    // Each game-information property at most once, in the fixed order, with one value.
    std::size_t nextAllowed = 0;
    for (; at < root.size(); ++at) {
        const SgfProperty& property = root[at];
        std::size_t rank = nextAllowed;
        while (rank < gameInformationOrder.size() && gameInformationOrder[rank] != property.identifier) {
            ++rank;
        }
        if (rank == gameInformationOrder.size()) {
            return "the root node holds " + property.identifier + " out of order, twice or unexpected";
        }
        if (property.values.size() != 1) {
            return "the root property " + property.identifier + " has more than one value";
        }
        nextAllowed = rank + 1;
    }
    return {};
}

std::string moveNodeFault(const SgfNode& node, std::size_t moveNumber, char colourInRecord)
{
    const std::string colour(1, colourInRecord);
    const std::string where = "move node " + std::to_string(moveNumber);
    if (node.size() != 1 || node[0].identifier != colour) {
        return where + " is not a single " + std::string(colour) + " property";
    }
    if (node[0].values.size() != 1 || node[0].values[0].size() != coordinateLength) {
        return where + " does not hold one two-byte coordinate";
    }
    return {};
}

// The UTF-8 output must be well-formed UTF-8 that tokenises into the nodes and properties of the
// default output, CA[UTF-8] added, each value the transcoding of the default value on its own: no
// character of the default text straddles a delimiter.
std::string utf8OutputFault(const std::string& sgfText, const std::vector<SgfNode>& nodes)
{
    const std::string utf8Text = utf8Output(sgfText);
    if (!utf8Text.starts_with(sgfUtf8Opening)) {
        return "the UTF-8 output does not begin with its opening";
    }
    if (!utf8CodePoints(utf8Text)) {
        return "the UTF-8 output is not well-formed UTF-8";
    }
    const SgfTokens tokens = tokeniseSgf(utf8Text, SgfCharacters::utf8);
    if (!tokens.fault.empty()) {
        return "the UTF-8 output does not tokenise as SGF: " + tokens.fault;
    }
    std::vector<SgfNode> expected = nodes;
    // Each value on its own: finish ends one and starts the next afresh.
    CodePage932ToUtf8Table transcoder;
    for (SgfNode& node : expected) {
        for (SgfProperty& property : node) {
            for (std::string& value : property.values) {
                std::string utf8;
                transcoder.transcode(value, utf8);
                transcoder.finish(utf8);
                value = std::move(utf8);
            }
        }
    }
    expected.front()[1].values = {"4"};
    expected.front().insert(expected.front().begin() + 2, SgfProperty{"CA", {"UTF-8"}});
    if (tokens.nodes != expected) {
        return "the UTF-8 output's nodes are not the default output's, transcoded";
    }
    return {};
}

}  // namespace

std::string conversionFault(std::string_view recordText)
{
    const std::string sgfText = convertRecord(recordText);
    if (!sgfText.starts_with(sgfOpening)) {
        return "the output does not begin with the opening";
    }
    if (!sgfText.ends_with(sgfClosing)) {
        return "the output does not end with \")\"";
    }
    const SgfTokens tokens = tokeniseSgf(sgfText);
    if (!tokens.fault.empty()) {
        return "the output does not tokenise as SGF: " + tokens.fault;
    }
    if (std::string fault = rootFault(tokens.nodes.front()); !fault.empty()) {
        return fault;
    }
    // The colour of each move as the record gives it, or as the alternation gives it.
    const LiteralMoveList moves = literalMoveList(std::string(recordText));
    if (tokens.nodes.size() - 1 != moves.colours.size()) {
        return "the output has " + std::to_string(tokens.nodes.size() - 1) + " move nodes, not " +
               std::to_string(moves.colours.size());
    }
    for (std::size_t move = 1; move < tokens.nodes.size(); ++move) {
        if (std::string fault = moveNodeFault(tokens.nodes[move], move, moves.colours[move - 1]); !fault.empty()) {
            return fault;
        }
    }
    if (sgfText != literalConversion(recordText)) {
        return "the output differs from the literal conversion";
    }
    if (sgfText != convertedInSmallPieces(recordText)) {
        return "the output differs when passed on in small pieces";
    }
    return utf8OutputFault(sgfText, tokens.nodes);
}

}  // namespace ugf2sgf::testing
