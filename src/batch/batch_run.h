#pragma once

#include <exception>
#include <functional>
#include <span>

#include "batch/record_conversion.h"
#include "batch/record_names.h"

// The run of a batch: its options, each record's outcome, and runBatch, which converts the
// records one by one or on several threads.
namespace ugf2sgf {

struct BatchOptions {
    OutputEncoding encoding = OutputEncoding::codePage932;
    // Off: the first failure ends the batch and is thrown. On: each failure is reported as the
    // record's outcome and the next record follows.
    bool goOnPastFailure = false;
    // How many records are converted at once when the batch goes on past failures. A batch that
    // stops at its first failure converts one record after another, whatever this says, so that
    // no record after the failing one is touched.
    unsigned jobs = 1;
};

// What became of one record: converted when failure is null, else the Exception that stopped it.
// A record converted whose text held no game (game_sections.h) says so.
struct RecordOutcome {
    const BatchRecord& record;
    std::exception_ptr failure;
    bool noGame = false;
};

using OutcomeReport = std::function<void(const RecordOutcome& outcome)>;

// The batch: makes sure of the SGF folder of every record's folder, then converts the records in
// the order given: read, convert, save under the output name. Without goOnPastFailure the first
// failure ends the batch and is thrown after its report; the outputs saved before it stay. With
// it, up to `jobs` records are converted at once, each by one thread from start to save, and
// every record is tried. An output written in this run is never replaced by another record's:
// the record later in the list fails to create it, for any number of jobs. Running out of memory
// is reported as EOutOfMemory.
// Outcomes are reported one at a time, in the order of the list, each as soon as its record and
// every record before it are done, so that the reports are the same for any number of jobs. The
// report is called from the threads that convert, never from two at once. A throw from it ends
// the batch: nothing is reported after it, and it comes out of runBatch once the records under
// way are done.
void runBatch(std::span<const BatchRecord> records, const BatchOptions& options, const OutcomeReport& report = {});

}  // namespace ugf2sgf
