/*
 * Implements tokeniseSgf as one pass of a cursor over the text: run takes the "(", then skips CR
 * LF pairs and reads ";"-nodes until ")", readNode gathers a node's properties and readValue
 * unescapes each bracketed value. A failure inside readNode or readValue stores its message in
 * fault_ and returns nullopt; run then passes it through failed, which returns no nodes and
 * appends the offset where reading stopped. Nothing of a partly read tree is ever returned.
 */
#include "sgf_tokens.h"

#include "conversion/code_page_932.h"

#include <cstddef>
#include <optional>

namespace ugf2sgf::testing {
namespace {

class Tokeniser {
public:
    Tokeniser(std::string_view text, SgfCharacters characters) : text_(text), characters_(characters) {}

    SgfTokens run()
    {
        SgfTokens tokens;
        if (!take('(')) {
            return failed("the text does not open with \"(\"");
        }
        while (true) {
            skipLineBreaks();
            // Text that ends between nodes falls here: "(;GM[1]" stops at byte 7.
            if (at_ == text_.size()) {
                return failed("the game tree is never closed");
            }
            if (text_[at_] == ')') {
                ++at_;
                break;
            }
            if (!take(';')) {
                return failed("a node or the closing \")\" was expected");
            }
            std::optional<SgfNode> node = readNode();
            if (!node) {
                return failed(fault_);
            }
            tokens.nodes.push_back(std::move(*node));
        }
        // "()" reaches the closing bracket with no node read.
        if (tokens.nodes.empty()) {
            return failed("the game tree holds no node");
        }
        // skipLineBreaks runs only inside the loop, so even a CR LF after ")" is refused.
        if (at_ != text_.size()) {
            return failed("bytes follow the closing \")\"");
        }
        return tokens;
    }

private:
    static bool isIdentifierLetter(char byte) { return byte >= 'A' && byte <= 'Z'; }

    bool take(char byte)
    {
        if (at_ < text_.size() && text_[at_] == byte) {
            ++at_;
            return true;
        }
        return false;
    }

    void skipLineBreaks()
    {
        // Only whole CR LF pairs are skipped; a lone CR or LF stays and then fails the next check
        // for ";", ")" or an identifier letter.
        while (text_.substr(at_, 2) == "\r\n") {
            at_ += 2;
        }
    }

    std::optional<SgfNode> readNode()
    {
        SgfNode node;
        while (true) {
            skipLineBreaks();
            // A node ends at the first byte that is not an upper-case letter, and run then demands
            // ";" or ")" there: in "(;GM[1] FF[1])" the node ends at the space.
            if (at_ == text_.size() || !isIdentifierLetter(text_[at_])) {
                return node;
            }
            SgfProperty property;
            while (at_ < text_.size() && isIdentifierLetter(text_[at_])) {
                property.identifier += text_[at_++];
            }
            while (at_ < text_.size() && text_[at_] == '[') {
                std::optional<std::string> value = readValue();
                if (!value) {
                    return std::nullopt;
                }
                property.values.push_back(std::move(*value));
            }
            // An identifier with no "[" after it, as "GM" in "(;GM;B[aa])", is refused here.
            if (property.values.empty()) {
                fault_ = "property " + property.identifier + " has no value";
                return std::nullopt;
            }
            node.push_back(std::move(property));
        }
    }

    // Called on the opening "[".
    std::optional<std::string> readValue()
    {
        const std::size_t start = at_++;
        std::string value;
        while (at_ < text_.size()) {
            const char byte = text_[at_];
            // The lead-byte test comes before the tests for "]" and "\", so in code page 932 mode
            // the byte after a lead byte is copied with it even when it is one of those; in utf8
            // mode this branch never runs.
            if (characters_ == SgfCharacters::codePage932 && isLeadByte(static_cast<unsigned char>(byte))) {
                // A lead byte that is the text's last byte leaves the value unclosed, reported
                // after the loop.
                if (at_ + 1 == text_.size()) {
                    break;
                }
                value += text_.substr(at_, 2);
                at_ += 2;
                continue;
            }
            if (byte == ']') {
                ++at_;
                return value;
            }
            if (byte == '\\') {
                // A backslash as the text's last byte is likewise an unclosed value.
                if (at_ + 1 == text_.size()) {
                    break;
                }
                const char escaped = text_[at_ + 1];
                if (escaped != ']' && escaped != '\\') {
                    fault_ = "a backslash escapes neither \"]\" nor \"\\\"";
                    return std::nullopt;
                }
                value += escaped;
                at_ += 2;
                continue;
            }
            value += byte;
            ++at_;
        }
        // start is the offset of the "[": "(;PB[abc)" reports byte 4.
        fault_ = "the value opened at byte " + std::to_string(start) + " is never closed";
        return std::nullopt;
    }

    SgfTokens failed(const std::string& why) const
    {
        // at_ is where reading stopped; for an unclosed value that is the end of the text.
        return SgfTokens{{}, why + " (at byte " + std::to_string(at_) + ")"};
    }

    std::string_view text_;
    SgfCharacters characters_;
    std::size_t at_ = 0;
    std::string fault_;
};

}  // namespace

SgfTokens tokeniseSgf(std::string_view text, SgfCharacters characters)
{
    return Tokeniser(text, characters).run();
}

}  // namespace ugf2sgf::testing
