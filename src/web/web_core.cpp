// The conversion as the page calls it from WebAssembly: one record file's bytes in, its SGF file's
// bytes or its failure's message out, the same as the runner writes and reports them. The page
// reads the files and writes the zip; everything here is the core, with no call to the system.
#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "batch/failures.h"
#include "batch/game_sections.h"
#include "batch/line_breaks.h"
#include "batch/record_conversion.h"
#include "batch/utf8_output.h"
#include "conversion/convert_record.h"

namespace ugf2sgf {
namespace {

// The record's bytes as the page hands them over, and the output or message it takes back.
std::string recordBytes;
std::string result;
// Whether the last record converted held no game (neither "[Header]" nor "[Data]").
bool heldNoGame = false;

void convertHeldRecord(bool utf8)
{
    std::string normalised;
    const std::optional<std::string_view> recordText = recordTextOf(recordBytes, normalised, recordTextCapacity);
    if (!recordText) {
        throw EInvalidOperation();
    }
    heldNoGame = holdsNoGame(*recordText);
    std::string sgfText = convertRecord(*recordText);
    std::string().swap(recordBytes);
    result = utf8 ? utf8Output(sgfText) : std::move(sgfText);
}

// The kinds of failure the page meets itself, as it names them.
enum class PageFailure { cannotOpen = 0, cannotCreate = 1, tooLarge = 2, outOfMemory = 3 };

}  // namespace
}  // namespace ugf2sgf

using namespace ugf2sgf;

extern "C" {

// Room for a record file of `size` bytes, which the page fills; null when there is no memory.
char* ugf2sgf_record_room(std::size_t size)
{
    try {
        recordBytes.assign(size, '\0');
        return recordBytes.data();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Converts the record in the room: 1 when the result is its SGF file (UTF-8 when utf8 is not
// 0), 0 when it is the failure's message as the runner shows it.
int ugf2sgf_convert(int utf8)
{
    try {
        convertHeldRecord(utf8 != 0);
        return 1;
    } catch (const Exception& failure) {
        result = displayText(failure);
    } catch (const std::bad_alloc&) {
        std::string().swap(recordBytes);
        result = displayText(EOutOfMemory());
    }
    std::string().swap(recordBytes);
    return 0;
}

// Makes the result the message of a failure the page met, naming the file (a zero-ended UTF-8
// name) where the failure names one.
void ugf2sgf_failure(int kind, const char* fileName)
{
    switch (static_cast<PageFailure>(kind)) {
    case PageFailure::cannotOpen: result = displayText(EFOpenError(fileName)); break;
    case PageFailure::cannotCreate: result = displayText(EFCreateError(fileName)); break;
    case PageFailure::tooLarge: result = displayText(EInvalidOperation()); break;
    case PageFailure::outOfMemory: result = displayText(EOutOfMemory()); break;
    }
}

// 1 when the record last converted held no game.
int ugf2sgf_no_game() { return heldNoGame ? 1 : 0; }

const char* ugf2sgf_result() { return result.data(); }
std::size_t ugf2sgf_result_size() { return result.size(); }
void ugf2sgf_release() { std::string().swap(result); }

// The largest record file read: a larger one is refused unread, as the runner refuses it.
std::size_t ugf2sgf_record_text_capacity() { return recordTextCapacity; }

}  // extern "C"
