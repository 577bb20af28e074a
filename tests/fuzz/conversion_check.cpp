#include "conversion_check.h"

#include "conversion/convert_record.h"
#include "conversion/game_information_oracle.h"
#include "conversion/move_list_oracle.h"
#include "sgf_tokens.h"

#include <array>
#include <cstddef>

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

std::string literalConversion(std::string_view recordText)
{
    return std::string(sgfOpening) + testing::gameInformationStepByStep(recordText) +
           literalMoveList(std::string(recordText)).nodes + std::string(sgfClosing);
}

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

std::string moveNodeFault(const SgfNode& node, std::size_t moveNumber)
{
    const std::string_view colour = moveNumber % 2 == 1 ? "B" : "W";
    const std::string where = "move node " + std::to_string(moveNumber);
    if (node.size() != 1 || node[0].identifier != colour) {
        return where + " is not a single " + std::string(colour) + " property";
    }
    if (node[0].values.size() != 1 || node[0].values[0].size() != coordinateLength) {
        return where + " does not hold one two-byte coordinate";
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
    for (std::size_t move = 1; move < tokens.nodes.size(); ++move) {
        if (std::string fault = moveNodeFault(tokens.nodes[move], move); !fault.empty()) {
            return fault;
        }
    }
    if (sgfText != literalConversion(recordText)) {
        return "the output differs from the literal conversion";
    }
    if (sgfText != convertedInSmallPieces(recordText)) {
        return "the output differs when passed on in small pieces";
    }
    return {};
}

}  // namespace ugf2sgf::testing
