#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ugf2sgf {

// The most record text the buffer takes: 256 MiB.
inline constexpr std::size_t recordTextCapacity = std::size_t{256} * 1024 * 1024;

// Holds one record's text on its way through the batch: loaded from the record file,
// read and replaced by the conversion, saved to the output file, cleared.
class RecordTextBuffer {
public:
    // The text becomes the file's content up to its first zero byte, with CR LF line breaks.
    // Throws EFOpenError naming the file, or EInvalidOperation for a text beyond the capacity,
    // in which case the file is not read and the buffer keeps what it held.
    void loadFromFile(std::string_view fileName);

    const std::string& text() const noexcept { return text_; }

    // The text becomes newText up to its first zero byte; line breaks are not touched.
    void replaceText(std::string newText);

    // Writes the text byte for byte, replacing the file or leaving it as it was. Throws
    // EFCreateError naming the file, or EWriteError when not every byte could be written.
    void saveToFile(std::string_view fileName) const;

    void clear() noexcept;

private:
    std::string text_;
};

}  // namespace ugf2sgf
