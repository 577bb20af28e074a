#include "batch/batch_run.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "batch/failures.h"
#include "batch/record_conversion.h"
#include "platform/folder.h"
#include "platform/leftover_saves.h"

namespace ugf2sgf {
namespace {

// The bare names of the outputs that the records of one folder are saved to.
using OutputNames = std::set<std::string, std::less<>>;

// Removes the files that saves of these outputs left in the folder's SGF folder when their run was
// killed. The SGF folder is opened as the saves open it, never through a link, so nothing outside
// it is removed; one that is missing is made by the first save in it.
void removeLeftoversOf(std::string_view folder, const OutputNames& outputNames)
{
    const platform::Folder parent{std::string(folder)};
    const platform::Folder outputs(parent, outputFolderName);
    if (outputs.opened()) {
        platform::removeLeftoverSaves(outputs, [&outputNames](std::string_view name) { return outputNames.contains(name); });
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

// The folders of the record being converted, kept open for the next records while they lie in
// the same folder, as the records of a folder follow one another: one thread's, so that a run
// holds no more than two folders open a thread.
class FoldersInUse {
public:
    const RecordFolders& of(const BatchRecord& record)
    {
        if (!folders_ || folders_->path != record.folder) {
            folders_.reset();
            folders_.emplace(record.folder);
        }
        return *folders_;
    }

private:
    std::optional<RecordFolders> folders_;
};

bool convertOne(const BatchRecord& record, bool outputClaimed, OutputEncoding encoding, FoldersInUse& folders)
{
    try {
        if (outputClaimed) {
            throw EFCreateError(outputNameFor(record.name));
        }
        return convertRecordFile(record, folders.of(record), encoding);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

// A record's outcome apart from the record itself.
struct Result {
    std::exception_ptr failure;
    bool noGame = false;
};

// The record's failure as an outcome; any other exception goes on.
Result outcomeOf(const BatchRecord& record, bool outputClaimed, OutputEncoding encoding, FoldersInUse& folders)
{
    try {
        return {nullptr, convertOne(record, outputClaimed, encoding, folders)};
    } catch (const Exception&) {
        return {std::current_exception()};
    }
}

// The starts of the stretches that the workers take in turn: the records of one folder, cut to at
// most a few stretches a worker for the whole list, so that the last one taken keeps no worker
// waiting long. Two workers in one folder contend for its entries as they save into it, which
// costs each of them more than the save itself; so in a tree each works in a folder of its own.
std::vector<std::size_t> stretchStarts(std::span<const BatchRecord> records, std::size_t jobs)
{
    constexpr std::size_t stretchesAWorker = 8;
    const std::size_t longest = std::max<std::size_t>(1, records.size() / (jobs * stretchesAWorker));
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (starts.empty() || records[i].folder != records[i - 1].folder || i - starts.back() == longest) {
            starts.push_back(i);
        }
    }
    starts.push_back(records.size());
    return starts;
}

// The records converted by several threads at once. Each worker takes the next stretch not yet
// taken and converts its records in turn; the outcomes are passed on in list order by whichever
// worker fills the gap before them, one worker at a time.
class ParallelRun {
public:
    ParallelRun(std::span<const BatchRecord> records, const std::vector<bool>& claimed, const BatchOptions& options,
                const OutcomeReport& report)
        : records_(records), claimed_(claimed), encoding_(options.encoding), report_(report),
          stretchStarts_(stretchStarts(records, options.jobs)), results_(records.size()), done_(records.size())
    {
    }

    // One worker's loop. An exception that is no record's failure, or a throw of the report,
    // breaks the run off: no record is handed out or reported after it, and finish() throws it
    // once every worker is back.
    void work() noexcept
    {
        FoldersInUse folders;
        for (;;) {
            const std::size_t stretch = nextStretch_.fetch_add(1);
            if (stretch + 1 >= stretchStarts_.size()) {
                return;
            }
            for (std::size_t index = stretchStarts_[stretch]; index < stretchStarts_[stretch + 1]; ++index) {
                if (brokenOff_) {
                    return;
                }
                Result result;
                try {
                    result = outcomeOf(records_[index], claimed_[index], encoding_, folders);
                } catch (...) {
                    const std::lock_guard lock(mutex_);
                    breakOff(std::current_exception());
                    return;
                }
                passOn(index, std::move(result));
            }
        }
    }

    void finish() const
    {
        if (broken_) {
            std::rethrow_exception(broken_);
        }
    }

private:
    void passOn(std::size_t index, Result result) noexcept
    {
        const std::lock_guard lock(mutex_);
        results_[index] = std::move(result);
        done_[index] = true;
        while (reported_ < records_.size() && done_[reported_] && !broken_) {
            if (report_) {
                try {
                    report_(RecordOutcome{records_[reported_], results_[reported_].failure, results_[reported_].noGame});
                } catch (...) {
                    breakOff(std::current_exception());
                    return;
                }
            }
            results_[reported_] = {};
            ++reported_;
        }
    }

    // Called with mutex_ held.
    void breakOff(std::exception_ptr cause) noexcept
    {
        if (!broken_) {
            broken_ = std::move(cause);
        }
        brokenOff_ = true;
    }

    std::span<const BatchRecord> records_;
    const std::vector<bool>& claimed_;
    OutputEncoding encoding_;
    const OutcomeReport& report_;
    std::vector<std::size_t> stretchStarts_;
    std::atomic<std::size_t> nextStretch_{0};
    std::atomic<bool> brokenOff_{false};  // no record is started once it is set, in any stretch
    std::mutex mutex_;
    std::vector<Result> results_;  // guarded by mutex_, as are the three below
    std::vector<bool> done_;
    std::size_t reported_ = 0;
    std::exception_ptr broken_;
};

void runInParallel(std::span<const BatchRecord> records, const std::vector<bool>& claimed, const BatchOptions& options,
                   const OutcomeReport& report)
{
    std::optional<ParallelRun> run;
    try {
        run.emplace(records, claimed, options, report);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    {
        // The calling thread is one of the workers; a helper that cannot be started leaves fewer.
        const std::size_t helpers = std::min<std::size_t>(options.jobs, records.size()) - 1;
        std::vector<std::jthread> workers;
        try {
            workers.reserve(helpers);
            while (workers.size() < helpers) {
                workers.emplace_back([&run] { run->work(); });
            }
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
        run->work();
    }
    run->finish();
}

}  // namespace

void runBatch(std::span<const BatchRecord> records, const BatchOptions& options, const OutcomeReport& report)
{
    std::vector<bool> claimed;
    try {
        std::map<std::string_view, OutputNames> folders;
        for (const BatchRecord& record : records) {
            folders[record.folder].insert(outputFileNameFor(record.name));
        }
        for (const auto& [folder, outputNames] : folders) {
            removeLeftoversOf(folder, outputNames);
        }
        claimed = outputsClaimedBefore(records);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    if (options.goOnPastFailure && options.jobs > 1 && records.size() > 1) {
        runInParallel(records, claimed, options, report);
        return;
    }
    FoldersInUse folders;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Result result = outcomeOf(records[i], claimed[i], options.encoding, folders);
        if (report) {
            report(RecordOutcome{records[i], result.failure, result.noGame});
        }
        if (result.failure && !options.goOnPastFailure) {
            std::rethrow_exception(result.failure);
        }
    }
}

}  // namespace ugf2sgf
