#pragma once

#include <cstddef>
#include <string>

// Records made up for the benchmarks: the same bytes every time, so that runs compare.
namespace ugf2sgf::bench {

// A whole record as a game server writes it: every game-information key with a value, names in
// code page 932, then `moves` move lines after "[Data]".
std::string fullRecord(std::size_t moves);

// "[Data]" and then move lines, byteCount bytes in all (the last line may be cut short).
std::string recordOfMoves(std::size_t byteCount);

// byteCount bytes of move lines with no "[Data]" and no key, so that every key search the
// conversion makes runs over the whole text and finds nothing.
std::string recordWithoutKeys(std::size_t byteCount);

// "[Data]" and then move lines whose coordinates are "]\\", both bytes escaped in the SGF text:
// the output grows by half again over a plain move list.
std::string recordOfEscapedMoves(std::size_t byteCount);

}  // namespace ugf2sgf::bench
