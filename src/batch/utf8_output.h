#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "conversion/convert_record.h"
#include "conversion/sgf_output.h"
#include "conversion/code_page_932_to_utf8_table.h"

namespace ugf2sgf {

// The UTF-8 output of one record, made from its default SGF text given in pieces of any size:
// the UTF-8 opening in place of the default opening, then every later byte transcoded from code
// page 932, so that properties, escapes and nodes stay those of the default output.
class Utf8Output {
public:
    // Appends the UTF-8 of the next piece of the default SGF text to utf8.
    void append(std::string_view sgfPiece, std::string& utf8);

    // Appends what the last piece left open; the SGF text has ended.
    void finish(std::string& utf8);

private:
    std::size_t openingLeft_ = sgfOpening.size();
    CodePage932ToUtf8Table transcoder_;
};

// The UTF-8 output as a stage on the SGF text's way to its file: each piece of the default text
// is passed on to the next sink in UTF-8.
class Utf8Stage final : public SgfSink {
public:
    explicit Utf8Stage(SgfSink& next) : next_(next) {}
    void write(std::string_view piece) override;
    void finish() override;

private:
    SgfSink& next_;
    Utf8Output output_;
    std::string utf8_;  // reused from piece to piece
};

// The UTF-8 output of a whole default SGF text.
std::string utf8Output(std::string_view sgfText);

}  // namespace ugf2sgf
