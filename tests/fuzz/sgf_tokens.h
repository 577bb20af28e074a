#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ugf2sgf::testing {

struct SgfProperty {
    std::string identifier;
    // Each value with its escapes taken out.
    std::vector<std::string> values;

    bool operator==(const SgfProperty&) const = default;
};

using SgfNode = std::vector<SgfProperty>;

struct SgfTokens {
    // The nodes of the one game tree, in order; empty when the text did not tokenise.
    std::vector<SgfNode> nodes;
    // Why the text did not tokenise, with the byte offset; empty when it did.
    std::string fault;
};

// How the bytes of a value form characters.
enum class SgfCharacters {
    codePage932,  // a lead byte and the byte after it are one character
    utf8,         // every byte stands for itself: no byte of a multi-byte character is below 0x80
};

// Reads SGF text as strictly as our writer writes it, and as a code page 932 reader sees it, or a
// UTF-8 one: one game tree without variations; nodes of upper-case property identifiers, each with
// one or more values; CR LF, and nothing else, between properties and nodes; nothing after the
// closing ")". Inside a code page 932 value a lead byte and the byte after it are one character,
// whatever that byte is, and a backslash must escape a "]" or a "\". Anything else is a fault: a
// lenient reader would hide exactly the mistakes that this one is kept to find.
SgfTokens tokeniseSgf(std::string_view text, SgfCharacters characters = SgfCharacters::codePage932);

}  // namespace ugf2sgf::testing
