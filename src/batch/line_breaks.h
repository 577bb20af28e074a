#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ugf2sgf {

// The record text of a record file's bytes: cut at the first zero byte, and every line break made
// CR LF. A lone CR or a lone LF becomes CR LF (LF CR is two line breaks); a code page 932 lead
// byte and the byte after it are kept together, so that second byte is never a line break.
// A text that needs no line break changed is a view of fileBytes itself, without a copy; any other
// is made in normalised and is a view of it. Nothing is returned for a text that would be longer
// than sizeLimit, and such a text is not made at all.
std::optional<std::string_view> recordTextOf(std::string_view fileBytes, std::string& normalised, std::size_t sizeLimit);

// The same record text made where the file's bytes are, without a copy: room holds the file's
// first fileSize bytes and space behind them to grow into, at least min(2 x fileSize, sizeLimit)
// bytes in all. Returns the text's size (the text is room's first bytes), or nothing for a text
// longer than sizeLimit, in which case the bytes are left as they were. Only the bytes that the
// text needs are written.
std::optional<std::size_t> makeRecordTextInPlace(std::span<char> room, std::size_t fileSize, std::size_t sizeLimit);

}  // namespace ugf2sgf
