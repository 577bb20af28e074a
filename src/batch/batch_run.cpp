#include "batch/batch_run.h"

#include <algorithm>
#include <new>
#include <utility>

#include "batch/failures.h"
#include "conversion/convert_record.h"
#include "platform/file_io.h"
#include "platform/large_buffer.h"

namespace ugf2sgf {

std::string outputNameFor(std::string_view inputName)
{
    std::string outputName(outputFolder);
    outputName += '/';
    outputName += inputName.substr(0, inputName.size() - std::min<std::size_t>(3, inputName.size()));
    outputName += "sgf";
    return outputName;
}

void makeSureOfOutputFolder()
{
    const std::string folder(outputFolder);
    if (!platform::folderExists(folder)) {
        platform::createFolder(folder);
    }
}

void convertBufferedRecord(RecordTextBuffer& buffer)
{
    std::string sgfText;
    platform::reserveLargeBuffer(sgfText, likelySgfTextSize(buffer.text().size()));
    appendSgfText(buffer.text(), sgfText);
    buffer.replaceText(std::move(sgfText));
}

void runBatch(const FileTableArray& fileTable, std::int32_t fileCount, RecordTextBuffer& buffer,
              const std::function<void()>& convertRecord)
{
    try {
        makeSureOfOutputFolder();
        for (std::int32_t n = fileCount; n >= 1; --n) {
            const std::string_view inputName = nameInSlot(fileTable[static_cast<std::size_t>(n - 1)]);
            buffer.loadFromFile(inputName);
            convertRecord();
            buffer.saveToFile(outputNameFor(inputName));
            buffer.clear();
        }
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

}  // namespace ugf2sgf
