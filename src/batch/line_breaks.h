#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ugf2sgf {

// The record text of a record file's bytes: cut at the first zero byte, and every line break made
// CR LF. A lone CR or a lone LF becomes CR LF (LF CR is two line breaks); a code page 932 lead
// byte and the byte after it are kept together, so that second byte is never a line break.
// A text that needs no line break changed is a view of fileBytes itself, without a copy; any other
// is made in normalised and is a view of it. Nothing is returned for a text that would be longer
// than sizeLimit, and such a text is not made past that.
std::optional<std::string_view> recordTextOf(std::string_view fileBytes, std::string& normalised, std::size_t sizeLimit);

}  // namespace ugf2sgf
