#include "batch/record_conversion.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "batch/failures.h"
#include "batch/line_breaks.h"
#include "batch/utf8_output.h"
#include "conversion/convert_record.h"
#include "conversion/sgf_output.h"
#include "platform/file_content.h"
#include "platform/file_io.h"
#include "platform/process.h"

namespace ugf2sgf {
namespace {

// A later part of the SGF text, kept in a scratch file beside the output until it is passed on,
// and written to the output itself after that.
class LaterFilePart final : public SgfLaterPart {
public:
    LaterFilePart(platform::NewFile& file, platform::ScratchFile scratch) : file_(file), scratch_(std::move(scratch)) {}
    void write(std::string_view piece) override
    {
        const std::lock_guard lock(mutex_);
        if (!(passedOn_ ? file_.write(piece) : scratch_.write(piece))) {
            throw EWriteError();
        }
    }
    // What the scratch file holds is copied while the part goes on being written to it; once a copy
    // finds nothing more, the part's next pieces go to the output itself.
    void passOn() override
    {
        std::size_t copied = 0;
        for (;;) {
            std::size_t held = 0;
            {
                const std::lock_guard lock(mutex_);
                held = scratch_.size();
                if (held == copied) {
                    passedOn_ = true;
                    return;
                }
            }
            if (!file_.append(scratch_, copied, held)) {
                throw EWriteError();
            }
            copied = held;
        }
    }

private:
    std::mutex mutex_;
    platform::NewFile& file_;
    platform::ScratchFile scratch_;
    bool passedOn_ = false;
};

// The end of the SGF text's way: each piece is written to the new output file as it comes. Where
// the process may run on more than one processor, a later part of the text can be made at the
// same time, into a scratch file beside the output.
class OutputFileSink final : public SgfSink {
public:
    OutputFileSink(platform::NewFile& file, const std::string& path) : file_(file), path_(path) {}
    void write(std::string_view piece) override
    {
        if (!file_.write(piece)) {
            throw EWriteError();
        }
    }
    std::unique_ptr<SgfLaterPart> startLaterPart() override
    {
        static const bool severalProcessors = platform::processorsAvailable() > 1;
        auto scratch = severalProcessors ? platform::ScratchFile::createBeside(path_) : std::nullopt;
        if (!scratch) {
            return nullptr;
        }
        return std::make_unique<LaterFilePart>(file_, std::move(*scratch));
    }

private:
    platform::NewFile& file_;
    const std::string& path_;
};

}  // namespace

void convertRecordFile(const BatchRecord& record, OutputEncoding encoding)
{
    const auto file = platform::readWholeFile(pathInFolder(record.folder, record.name), recordTextCapacity);
    switch (file.outcome) {
    case platform::ReadOutcome::cannotOpen: throw EFOpenError(record.name);
    case platform::ReadOutcome::tooLarge: throw EInvalidOperation();
    case platform::ReadOutcome::read: break;
    }
    std::string normalised;
    const std::optional<std::string_view> recordText = recordTextOf(file.content.bytes(), normalised, recordTextCapacity);
    if (!recordText) {
        throw EInvalidOperation();
    }

    const std::string outputName = outputNameFor(record.name);
    const std::string outputPath = pathInFolder(record.folder, outputName);
    auto outputFile = platform::NewFile::create(outputPath);
    if (!outputFile) {
        throw EFCreateError(outputName);
    }
    // The SGF text goes from the conversion through the output buffer to the file's sink, for
    // UTF-8 through the stage that transcodes it on the way.
    OutputFileSink fileSink(*outputFile, outputPath);
    std::optional<Utf8Stage> utf8Stage;
    if (encoding == OutputEncoding::utf8) {
        utf8Stage.emplace(fileSink);
    }
    SgfOutput output(utf8Stage ? static_cast<SgfSink&>(*utf8Stage) : fileSink, likelySgfTextSize(recordText->size()));
    appendSgfText(*recordText, output);
    output.finish();

    // A record that another program shortened meanwhile gave bytes that are not its own: it fails
    // as one that cannot be read, and its new output is dropped before it takes its name.
    if (file.content.shrank()) {
        throw EFOpenError(record.name);
    }
    switch (outputFile->commit()) {
    case platform::WriteOutcome::cannotCreate: throw EFCreateError(outputName);
    case platform::WriteOutcome::shortWrite: throw EWriteError();
    case platform::WriteOutcome::written: break;
    }
}

}  // namespace ugf2sgf
