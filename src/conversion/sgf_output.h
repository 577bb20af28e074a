#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ugf2sgf {

class SgfLaterPart;

// Takes the SGF text of one record piece by piece, in order: the file being written, a stage that
// re-encodes the text on its way there, or a text kept whole.
class SgfSink {
public:
    virtual ~SgfSink() = default;
    virtual void write(std::string_view piece) = 0;
    // After the last piece, once: a stage passes on what it still holds and finishes its own sink.
    virtual void finish() {}
    // A sink for a stretch of the text that is made while the text before it is still being made
    // (on another thread), and is passed on after it; nothing where this sink cannot hold such a
    // stretch apart, and the text is then made in order.
    virtual std::unique_ptr<SgfLaterPart> startLaterPart() { return nullptr; }
};

// A later stretch of the SGF text, made on one thread while the text before it is made on
// another, and held apart until that text has been passed on. It is finished like any sink once
// its last piece is in.
class SgfLaterPart : public SgfSink {
public:
    // Where the stretch starts in the whole text when the text before it comes out as long as
    // expected; told before the first piece, and only when known. A part may write its pieces
    // there at once rather than hold them apart.
    virtual void expectAt(std::size_t /*offset*/) {}

    // Called once the stretch is finished and all the text before it has been passed on: passes
    // the stretch on after that text.
    virtual void passOn() = 0;
};

// Keeps the whole text, for a caller that wants the output as one text.
class SgfTextSink final : public SgfSink {
public:
    void write(std::string_view piece) override { text_ += piece; }
    std::unique_ptr<SgfLaterPart> startLaterPart() override;
    const std::string& text() const noexcept { return text_; }
    std::string takeText() noexcept { return std::move(text_); }

private:
    std::string text_;
};

// The SGF text as the conversion makes it. The bytes gather in a buffer of pieceSize bytes, and
// each time it is full they go to the sink as one piece, so the text of a record is never held
// whole, however large it grows. Every piece but the last is pieceSize bytes, so the first piece
// holds the whole opening.
class SgfOutput {
public:
    // The buffer is fresh memory, which costs a page fault for every 4 KiB on its first touch:
    // for a record of 100 MB, pieces of 256 KiB took 51 ms where pieces of 1 MiB took 55 ms, the
    // fewer write calls saving less than the faults cost.
    static constexpr std::size_t largestPieceSize = std::size_t{1} << 18;
    static constexpr std::size_t smallestPieceSize = 64;

    // A pieceSize outside the bounds above is taken as the nearest bound.
    explicit SgfOutput(SgfSink& sink, std::size_t pieceSize = largestPieceSize);
    SgfOutput(const SgfOutput&) = delete;
    SgfOutput& operator=(const SgfOutput&) = delete;

    void append(std::string_view bytes)
    {
        if (bytes.size() <= static_cast<std::size_t>(end_ - next_)) {
            std::memcpy(next_, bytes.data(), bytes.size());
            next_ += bytes.size();
        } else {
            appendAcrossPieces(bytes);
        }
    }

    // Up to eight bytes held in a number, the first byte lowest, stored straight from it: a copy
    // of a small array just built would write it to memory and read it back first.
    void appendPacked(std::uint64_t bytes, std::size_t count)
    {
        if (count > static_cast<std::size_t>(end_ - next_)) {
            appendPackedAcrossPieces(bytes, count);
            return;
        }
        for (std::size_t n = 0; n < count; ++n) {
            next_[n] = static_cast<char>(bytes >> (8 * n));
        }
        next_ += count;
    }

    void append(char byte)
    {
        if (next_ == end_) {
            passPiece();
        }
        *next_++ = byte;
    }

    // Passes what the buffer holds to the sink, then tells the sink that the text is complete.
    void finish();

    // A later part of the text from the sink, or nothing; see SgfSink::startLaterPart.
    std::unique_ptr<SgfLaterPart> startLaterPart() { return sink_.startLaterPart(); }

    // Appends a finished later part: what the buffer holds goes first, then the part's text.
    void appendLaterPart(SgfLaterPart& part);

    // The bytes appended so far.
    std::size_t size() const { return passed_ + static_cast<std::size_t>(next_ - buffer_.get()); }

private:
    void appendAcrossPieces(std::string_view bytes);
    void appendPackedAcrossPieces(std::uint64_t bytes, std::size_t count);
    void passPiece();

    SgfSink& sink_;
    std::size_t passed_ = 0;
    std::unique_ptr<char[]> buffer_;
    char* next_;
    char* end_;
};

}  // namespace ugf2sgf
