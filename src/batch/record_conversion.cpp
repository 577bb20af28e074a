#include "batch/record_conversion.h"

#include <utility>

#include "batch/failures.h"
#include "batch/line_breaks.h"
#include "batch/record_text_buffer.h"
#include "batch/utf8_output.h"
#include "conversion/convert_record.h"
#include "platform/file_io.h"
#include "platform/large_buffer.h"

namespace ugf2sgf {

void convertRecordFile(const BatchRecord& record, OutputEncoding encoding)
{
    auto file = platform::readWholeFile(pathInFolder(record.folder, record.name), recordTextCapacity);
    switch (file.outcome) {
    case platform::ReadOutcome::cannotOpen: throw EFOpenError(record.name);
    case platform::ReadOutcome::tooLarge: throw EInvalidOperation();
    case platform::ReadOutcome::read: break;
    }
    const std::string recordText = withCrLfLineBreaks(std::move(file.bytes));
    if (recordText.size() > recordTextCapacity) {
        throw EInvalidOperation();
    }

    std::string sgfText;
    platform::reserveLargeBuffer(sgfText, likelySgfTextSize(recordText.size()));
    appendSgfText(recordText, sgfText);
    if (encoding == OutputEncoding::utf8) {
        sgfText = utf8Output(sgfText);
    }

    const std::string outputName = outputNameFor(record.name);
    switch (platform::replaceFile(pathInFolder(record.folder, outputName), sgfText)) {
    case platform::WriteOutcome::cannotCreate: throw EFCreateError(outputName);
    case platform::WriteOutcome::shortWrite: throw EWriteError();
    case platform::WriteOutcome::written: break;
    }
}

}  // namespace ugf2sgf
