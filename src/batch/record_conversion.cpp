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

constexpr std::size_t nowhere = std::string_view::npos;

// The end of the SGF text's way: each piece is written to the new output file as it comes. Where
// the process may run on more than one processor, a later part of the text can be made at the
// same time on another thread; it is written ahead, where it is expected to start, or else kept in
// a scratch file beside the output until it is passed on.
class OutputFileSink final : public SgfSink {
public:
    OutputFileSink(platform::NewFile& file, const std::string& path) : file_(file), path_(path) {}

    // The text in order. What would reach a part written ahead is held back, and put in its place
    // when the part is passed on (or the text ends).
    void write(std::string_view piece) override
    {
        const std::lock_guard lock(mutex_);
        const std::size_t room = partAt_ == nowhere ? piece.size() : partAt_ - file_.size();
        if (!file_.write(piece.substr(0, room))) {
            throw EWriteError();
        }
        if (room < piece.size()) {
            heldBack_ += piece.substr(room);
        }
    }
    void finish() override
    {
        if (!heldBack_.empty()) {
            putHeldBack();
            file_.continueAt(file_.size() + heldBack_.size());
        }
    }
    std::unique_ptr<SgfLaterPart> startLaterPart() override;

    // A part from the later part's thread, to be written from offset on; false when the text in
    // order has already gone past it.
    bool placePartAt(std::size_t offset)
    {
        const std::lock_guard lock(mutex_);
        if (partAt_ != nowhere || file_.size() > offset) {
            return false;
        }
        partAt_ = offset;
        return true;
    }
    void writePart(std::string_view piece, std::size_t offsetInPart)
    {
        if (!file_.writeAt(piece, partAt_ + offsetInPart)) {
            throw EWriteError();
        }
    }
    // Once the part is finished and the text before it is all in: the part moves to where that
    // text ends, when it came out longer or shorter than expected, and the bytes held back go
    // before it.
    void passOnPart(std::size_t partSize)
    {
        const std::size_t textEnd = file_.size() + heldBack_.size();
        if (textEnd != partAt_ && !file_.moveBytes(partAt_, textEnd, partSize)) {
            throw EWriteError();
        }
        putHeldBack();
        file_.continueAt(textEnd + partSize);
        partAt_ = nowhere;
        heldBack_.clear();
    }

private:
    void putHeldBack()
    {
        if (!file_.writeAt(heldBack_, file_.size())) {
            throw EWriteError();
        }
    }

    platform::NewFile& file_;
    const std::string& path_;
    std::mutex mutex_;
    std::size_t partAt_ = nowhere;
    std::string heldBack_;
};

// A later part of the SGF text: written ahead into the output where it is expected to start, or
// else kept in a scratch file and appended when it is passed on.
class LaterFilePart final : public SgfLaterPart {
public:
    LaterFilePart(OutputFileSink& output, platform::NewFile& file, platform::ScratchFile scratch)
        : output_(output), file_(file), scratch_(std::move(scratch))
    {
    }
    void expectAt(std::size_t offset) override { placed_ = output_.placePartAt(offset); }
    void write(std::string_view piece) override
    {
        if (placed_) {
            output_.writePart(piece, size_);
        } else if (!scratch_.write(piece)) {
            throw EWriteError();
        }
        size_ += piece.size();
    }
    void passOn() override
    {
        if (placed_) {
            output_.passOnPart(size_);
        } else if (!file_.append(scratch_)) {
            throw EWriteError();
        }
    }

private:
    OutputFileSink& output_;
    platform::NewFile& file_;
    platform::ScratchFile scratch_;
    bool placed_ = false;
    std::size_t size_ = 0;
};

std::unique_ptr<SgfLaterPart> OutputFileSink::startLaterPart()
{
    static const bool severalProcessors = platform::processorsAvailable() > 1;
    auto scratch = severalProcessors ? platform::ScratchFile::createBeside(path_) : std::nullopt;
    if (!scratch) {
        return nullptr;
    }
    return std::make_unique<LaterFilePart>(*this, file_, std::move(*scratch));
}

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
