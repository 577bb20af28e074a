#include "conversion/byte_text.h"

#include <string.h>  // memmem: a two-way search, linear in the text even for repetitive patterns

namespace ugf2sgf {

std::size_t findBytes(std::string_view text, std::string_view pattern, std::size_t from)
{
    if (pattern.empty() || from >= text.size()) {
        return std::string_view::npos;
    }
    const void* hit = ::memmem(text.data() + from, text.size() - from, pattern.data(), pattern.size());
    if (hit == nullptr) {
        return std::string_view::npos;
    }
    return static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

std::optional<std::string_view> valueOfKey(std::string_view recordText, std::string_view key)
{
    const std::size_t keyAt = findBytes(recordText, key);
    if (keyAt == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t valueAt = keyAt + key.size();
    const std::size_t lineEnd = findBytes(recordText, "\r\n", valueAt);
    if (lineEnd == std::string_view::npos || lineEnd == valueAt) {
        return std::nullopt;
    }
    return recordText.substr(valueAt, lineEnd - valueAt);
}

}  // namespace ugf2sgf
