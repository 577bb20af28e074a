#pragma once

#include <cstddef>
#include <optional>

namespace ugf2sgf::platform {

// How many mappings the guard watches at once; a file mapped beyond them is read instead.
inline constexpr std::size_t shrinkGuardCapacity = 256;

// Guards files mapped read-only against another program shortening them. A page of a mapping
// that lies wholly beyond its file's end raises SIGBUS when touched; the guard's handler, set up
// once for the whole process, then puts zero pages in place of the mapping from that page to its
// end, marks the mapping shrunk and lets the read go on. A SIGBUS on any other address goes to the
// action that was set before the guard's, as if the guard were not there.
//
// Starts watching length bytes mapped at start; nothing for no start (nullptr), or when every slot
// is taken or the handler cannot be set up. The slot is given back with releaseShrinkGuard before
// the mapping is removed.
std::optional<std::size_t> guardMapping(const char* start, std::size_t length);

// Whether a page of the slot's mapping was found beyond its file's end.
bool mappingShrank(std::size_t slot) noexcept;

void releaseShrinkGuard(std::size_t slot) noexcept;

}  // namespace ugf2sgf::platform
