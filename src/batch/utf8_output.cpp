#include "batch/utf8_output.h"

#include <algorithm>

namespace ugf2sgf {

void Utf8Output::append(std::string_view sgfPiece, std::string& utf8)
{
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

namespace {

class Utf8LaterPart final : public SgfLaterPart {
public:
    explicit Utf8LaterPart(std::unique_ptr<SgfLaterPart> next) : next_(std::move(next)) {}
    void write(std::string_view piece) override { stage_.write(piece); }
    void finish() override { stage_.finish(); }
    void passOn() override { next_->passOn(); }

private:
    std::unique_ptr<SgfLaterPart> next_;
    Utf8Stage stage_{*next_, Utf8Output::Start::afterOpening};
};

}  // namespace

std::unique_ptr<SgfLaterPart> Utf8Stage::startLaterPart()
{
    auto next = next_.startLaterPart();
    if (!next) {
        return nullptr;
    }
    return std::make_unique<Utf8LaterPart>(std::move(next));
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
