/*
 * Transcodes the default SGF text to UTF-8 in pieces: Utf8Output swaps the opening and transcodes
 * the rest, Utf8Stage puts it before another sink, and utf8Output runs it over a whole text.
 */
#include "batch/utf8_output.h"

#include <algorithm>

namespace ugf2sgf {

void Utf8Output::append(std::string_view sgfPiece, std::string& utf8)
{
    // openingLeft_ counts the default opening's bytes still to drop: the UTF-8 opening is written
    // once, with the first non-empty piece, and an opening split over several pieces is dropped
    // across them.
    if (openingLeft_ > 0 && !sgfPiece.empty()) {
        if (openingLeft_ == sgfOpening.size()) {
            utf8 += sgfUtf8Opening;
        }
        const std::size_t openingBytes = std::min(openingLeft_, sgfPiece.size());
        sgfPiece.remove_prefix(openingBytes);
        openingLeft_ -= openingBytes;
    }
    transcoder_.transcode(sgfPiece, utf8);
}

void Utf8Output::finish(std::string& utf8)
{
    transcoder_.finish(utf8);
}

void Utf8Stage::write(std::string_view piece)
{
    utf8_.clear();
    output_.append(piece, utf8_);
    next_.write(utf8_);
}

void Utf8Stage::finish()
{
    utf8_.clear();
    output_.finish(utf8_);
    next_.write(utf8_);
    next_.finish();
}

std::string utf8Output(std::string_view sgfText)
{
    std::string utf8;
    // Mostly ASCII: about as long as the default text.
    utf8.reserve(sgfText.size() + sgfUtf8Opening.size() - sgfOpening.size());
    Utf8Output output;
    output.append(sgfText, utf8);
    output.finish(utf8);
    return utf8;
}

}  // namespace ugf2sgf
