/*
 * Reserves a string's capacity and, when the buffer is 8 MiB or more, asks the kernel through
 * madvise to back the whole pages inside it with huge pages.
 */
#include "platform/large_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace ugf2sgf::platform {

void reserveLargeBuffer(std::string& buffer, std::size_t capacity)
{
    buffer.reserve(capacity);
    constexpr std::size_t worthAdvising = std::size_t{8} << 20;
    if (buffer.capacity() < worthAdvising) {
        return;
    }
    // madvise works on whole pages inside the buffer; the advice is only a hint.
    const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
    // Rounds the start up and the end down to page boundaries: with 4096-byte pages and a buffer
    // of 0x3000 bytes at 0x1010, the advised range runs from 0x2000 to 0x4000.
    const std::uintptr_t firstWholePage = (start + pageSize - 1) / pageSize * pageSize;
    const std::uintptr_t endOfLastWholePage = (start + buffer.capacity()) / pageSize * pageSize;
    if (endOfLastWholePage > firstWholePage) {
        ::madvise(reinterpret_cast<void*>(firstWholePage), endOfLastWholePage - firstWholePage, MADV_HUGEPAGE);
    }
}

}  // namespace ugf2sgf::platform
