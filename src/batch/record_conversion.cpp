#include "batch/record_conversion.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "batch/failures.h"
#include "batch/game_sections.h"
#include "batch/line_breaks.h"
#include "batch/utf8_output.h"
#include "conversion/convert_record.h"
#include "conversion/sgf_output.h"
#include "platform/file_content.h"
#include "platform/file_io.h"
#include "platform/folder.h"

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

RecordFolders::RecordFolders(const std::string& folder)
    : path(folder), records(folder), outputs(records, outputFolderName)
{
    if (!outputs.opened() && records.opened()) {
        outputsNotMade = records.createFolder(outputFolderName);
        if (!outputsNotMade) {
            outputs = platform::Folder(records, outputFolderName);
        }
    }
}

bool convertRecordFile(const BatchRecord& record, const RecordFolders& folders, OutputEncoding encoding,
                       const RecordLimits& limits)
{
    // Reached through their folders, the record and its output may lie deeper than a path can
    // name. The record text is made where the file's bytes were read, in room left behind them for
    // its line breaks, so that the bytes and a grown copy of them are never held at once.
    auto file = platform::readWholeFile(folders.records, record.name, limits.textCapacity, limits.textCapacity);
    switch (file.outcome) {
    case platform::ReadOutcome::cannotOpen: throw EFOpenError(record.name, file.error);
    case platform::ReadOutcome::tooLarge: throw EInvalidOperation(file.error);
    case platform::ReadOutcome::read: break;
    }
    const std::optional<std::size_t> textSize =
        makeRecordTextInPlace(file.content.room(), file.content.bytes().size(), limits.textCapacity);
    if (!textSize) {
        throw EInvalidOperation();
    }
    const std::string_view recordText(file.content.room().data(), *textSize);
    const bool noGame = holdsNoGame(recordText);

    // The output is saved inside the SGF folder that was opened: an SGF that is a link or no
    // folder fails each record, and nothing outside is touched.
    const std::string outputName = outputNameFor(record.name);
    std::error_code createError;
    auto outputFile = platform::NewFile::create(folders.outputs, outputFileNameFor(record.name), createError);
    if (!outputFile) {
        throw EFCreateError(outputName, folders.outputsNotMade ? folders.outputsNotMade : createError);
    }
    // The SGF text goes from the conversion through the output buffer to the file's sink, for
    // UTF-8 through the stage that transcodes it on the way.
    OutputFileSink fileSink(*outputFile);
    std::optional<Utf8Stage> utf8Stage;
    if (encoding == OutputEncoding::utf8) {
        utf8Stage.emplace(fileSink);
    }
    SgfOutput output(utf8Stage ? static_cast<SgfSink&>(*utf8Stage) : fileSink,
                     std::min(likelySgfTextSize(recordText.size()), limits.outputBufferSize));
    appendSgfText(recordText, output);
    output.finish();

    switch (outputFile->commit()) {
    case platform::WriteOutcome::cannotCreate: throw EFCreateError(outputName, outputFile->error());
    case platform::WriteOutcome::shortWrite: throw EWriteError(outputFile->error());
    case platform::WriteOutcome::written: break;
    }
    return noGame;
}

}  // namespace ugf2sgf
