#include "conversion/sgf_output.h"

#include <algorithm>

namespace ugf2sgf {

// The buffer is not cleared first: every byte is written before it is passed on, and memory
// that is never touched costs nothing.
SgfOutput::SgfOutput(SgfSink& sink, std::size_t pieceSize)
    : sink_(sink),
      buffer_(std::make_unique_for_overwrite<char[]>(std::clamp(pieceSize, smallestPieceSize, largestPieceSize))),
      next_(buffer_.get()),
      end_(buffer_.get() + std::clamp(pieceSize, smallestPieceSize, largestPieceSize))
{
}

void SgfOutput::appendAcrossPieces(std::string_view bytes)
{
    while (!bytes.empty()) {
        if (next_ == end_) {
            passPiece();
        }
        const std::size_t taken = std::min(bytes.size(), static_cast<std::size_t>(end_ - next_));
        std::memcpy(next_, bytes.data(), taken);
        next_ += taken;
        bytes.remove_prefix(taken);
    }
}

void SgfOutput::passPiece()
{
    sink_.write(std::string_view(buffer_.get(), static_cast<std::size_t>(next_ - buffer_.get())));
    next_ = buffer_.get();
}

void SgfOutput::finish()
{
    if (next_ != buffer_.get()) {
        passPiece();
    }
    sink_.finish();
}

}  // namespace ugf2sgf
