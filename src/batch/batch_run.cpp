#include "batch/batch_run.h"

#include <algorithm>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "batch/failures.h"
#include "batch/record_conversion.h"
#include "platform/file_io.h"

namespace ugf2sgf {
namespace {

// Creates the folder's SGF folder unless it exists. A folder that cannot be made shows as the
// first save's EFCreateError.
void makeSureOfOutputFolder(std::string_view folder)
{
    const std::string outputPath = pathInFolder(folder, outputFolder);
    if (!platform::folderExists(outputPath)) {
        platform::createFolder(outputPath);
    }
}

// The records whose output another record earlier in the list already claims.
std::vector<bool> outputsClaimedBefore(std::span<const BatchRecord> records)
{
    std::vector<bool> claimed(records.size());
    std::set<std::pair<std::string_view, std::string>> outputs;
    for (std::size_t i = 0; i < records.size(); ++i) {
        claimed[i] = !outputs.emplace(records[i].folder, outputNameFor(records[i].name)).second;
    }
    return claimed;
}

void convertOne(const BatchRecord& record, bool outputClaimed, OutputEncoding encoding)
{
    try {
        if (outputClaimed) {
            throw EFCreateError(outputNameFor(record.name));
        }
        convertRecordFile(record, encoding);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

}  // namespace

std::string outputNameFor(std::string_view inputName)
{
    std::string outputName(outputFolder);
    outputName += '/';
    outputName += inputName.substr(0, inputName.size() - std::min<std::size_t>(3, inputName.size()));
    outputName += "sgf";
    return outputName;
}

std::string pathInFolder(std::string_view folder, std::string_view name)
{
    if (folder.empty() || folder == ".") {
        return std::string(name);
    }
    std::string path(folder);
    if (!path.ends_with('/')) {
        path += '/';
    }
    path += name;
    return path;
}

void runBatch(std::span<const BatchRecord> records, const BatchOptions& options, const OutcomeReport& report)
{
    std::vector<bool> claimed;
    try {
        std::set<std::string_view> folders;
        for (const BatchRecord& record : records) {
            if (folders.insert(record.folder).second) {
                makeSureOfOutputFolder(record.folder);
            }
        }
        claimed = outputsClaimedBefore(records);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        std::exception_ptr failure;
        try {
            convertOne(records[i], claimed[i], options.encoding);
        } catch (const Exception&) {
            failure = std::current_exception();
        }
        if (report) {
            report(RecordOutcome{records[i], failure});
        }
        if (failure && !options.goOnPastFailure) {
            std::rethrow_exception(failure);
        }
    }
}

}  // namespace ugf2sgf
