#include "batch/record_conversion.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "batch/failures.h"
#include "batch/line_breaks.h"
#include "batch/utf8_output.h"
#include "conversion/convert_record.h"
#include "conversion/sgf_output.h"
#include "platform/file_content.h"
#include "platform/file_io.h"

namespace ugf2sgf {
namespace {

// The end of the SGF text's way: each piece is written to the new output file as it comes.
class OutputFileSink final : public SgfSink {
public:
    explicit OutputFileSink(platform::NewFile& file) : file_(file) {}
    void write(std::string_view piece) override
    {
        if (!file_.write(piece)) {
            throw EWriteError(file_.error());
        }
    }

private:
    platform::NewFile& file_;
};

}  // namespace

void convertRecordFile(const BatchRecord& record, OutputEncoding encoding, const RecordLimits& limits)
{
    const auto file = platform::readWholeFile(pathInFolder(record.folder, record.name), limits.textCapacity);
    switch (file.outcome) {
    case platform::ReadOutcome::cannotOpen: throw EFOpenError(record.name, file.error);
    case platform::ReadOutcome::tooLarge: throw EInvalidOperation(file.error);
    case platform::ReadOutcome::read: break;
    }
    std::string normalised;
    const std::optional<std::string_view> recordText = recordTextOf(file.content.bytes(), normalised, limits.textCapacity);
    if (!recordText) {
        throw EInvalidOperation();
    }

    const std::string outputName = outputNameFor(record.name);
    std::error_code createError;
    auto outputFile = platform::NewFile::create(pathInFolder(record.folder, outputName), createError);
    if (!outputFile) {
        throw EFCreateError(outputName, createError);
    }
    // The SGF text goes from the conversion through the output buffer to the file's sink, for
    // UTF-8 through the stage that transcodes it on the way.
    OutputFileSink fileSink(*outputFile);
    std::optional<Utf8Stage> utf8Stage;
    if (encoding == OutputEncoding::utf8) {
        utf8Stage.emplace(fileSink);
    }
    SgfOutput output(utf8Stage ? static_cast<SgfSink&>(*utf8Stage) : fileSink,
                     std::min(likelySgfTextSize(recordText->size()), limits.outputBufferSize));
    appendSgfText(*recordText, output);
    output.finish();

    switch (outputFile->commit()) {
    case platform::WriteOutcome::cannotCreate: throw EFCreateError(outputName, outputFile->error());
    case platform::WriteOutcome::shortWrite: throw EWriteError(outputFile->error());
    case platform::WriteOutcome::written: break;
    }
}

}  // namespace ugf2sgf
