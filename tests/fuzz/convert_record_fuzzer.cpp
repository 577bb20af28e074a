#include "conversion_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The record is taken as raw bytes, lone CRs, LFs and zero bytes included, although the batch
// hands the conversion only CR LF text: the conversion must stay sound for any bytes at all.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view recordText(reinterpret_cast<const char*>(data), size);
    const std::string fault = ugf2sgf::testing::conversionFault(recordText);
    if (!fault.empty()) {
        std::fprintf(stderr, "conversion fault: %s\n", fault.c_str());
        // An abort makes libFuzzer keep the input as a reproducer.
        std::abort();
    }
    return 0;
}
