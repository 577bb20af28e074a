/*
 * Moves one record's text between files and memory: loadFromFile reads a file and gives it CR LF
 * line breaks, replaceText sets it from the conversion, saveToFile writes it out, and clear frees
 * its storage.
 */
#include "batch/record_text_buffer.h"

#include <cstring>

#include "batch/failures.h"
#include "batch/line_breaks.h"
#include "platform/file_io.h"

namespace ugf2sgf {

void RecordTextBuffer::loadFromFile(std::string_view fileName)
{
    auto file = platform::readWholeFile(std::string(fileName), recordTextCapacity);
    switch (file.outcome) {
    case platform::ReadOutcome::cannotOpen: throw EFOpenError(fileName);
    case platform::ReadOutcome::tooLarge: throw EInvalidOperation();
    case platform::ReadOutcome::read: break;
    }
    std::string recordText = withCrLfLineBreaks(std::move(file.bytes));
    // Checked again after the line breaks are made CR LF, since that can lengthen a file that was
    // within the capacity to beyond it; text_ is then left as it was.
    if (recordText.size() > recordTextCapacity) {
        throw EInvalidOperation();
    }
    text_ = std::move(recordText);
}

void RecordTextBuffer::replaceText(std::string newText)
{
    // Only a cut at the first zero byte: "ab\0cd" keeps "ab".
    if (const void* zero = std::memchr(newText.data(), '\0', newText.size())) {
        newText.resize(static_cast<std::size_t>(static_cast<const char*>(zero) - newText.data()));
    }
    text_ = std::move(newText);
}

void RecordTextBuffer::saveToFile(std::string_view fileName) const
{
    switch (platform::replaceFile(std::string(fileName), text_)) {
    case platform::WriteOutcome::cannotCreate: throw EFCreateError(fileName);
    case platform::WriteOutcome::shortWrite: throw EWriteError();
    case platform::WriteOutcome::written: break;
    }
}

void RecordTextBuffer::clear() noexcept
{
    text_.clear();
    text_.shrink_to_fit();
}

}  // namespace ugf2sgf
