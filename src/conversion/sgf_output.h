#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace ugf2sgf {

// Takes the SGF text of one record piece by piece, in order: the file being written, a stage that
// re-encodes the text on its way there, or a text kept whole.
class SgfSink {
public:
    virtual ~SgfSink() = default;
    virtual void write(std::string_view piece) = 0;
    // After the last piece, once: a stage passes on what it still holds and finishes its own sink.
    virtual void finish() {}
};

// Keeps the whole text, for a caller that wants the output as one text.
class SgfTextSink final : public SgfSink {
public:
    void write(std::string_view piece) override { text_ += piece; }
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

    void append(char byte)
    {
        if (next_ == end_) {
            passPiece();
        }
        *next_++ = byte;
    }

    // Passes what the buffer holds to the sink, then tells the sink that the text is complete.
    void finish();

private:
    void appendAcrossPieces(std::string_view bytes);
    void passPiece();

    SgfSink& sink_;
    std::unique_ptr<char[]> buffer_;
    char* next_;
    char* end_;
};

}  // namespace ugf2sgf
