/*
 * Turns the runner's arguments into one run. parseCommandLine's result either answers at once (a
 * wrong call, the help, the version) or, once the folder opens, leads to convertOneFolder or
 * convertTree, with BatchOptions built from --utf8 and -j. Both conversions scan first, report on
 * err the folders not listed and the names passed over, and print the record count on out. They
 * then hand the records to runBatch, whose callback reports each outcome as it comes. Every name
 * or message bound for err goes through withControlBytesShown first, and the exit code is settled
 * only after out is flushed.
 */
#include "cli/headless_run.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "batch/batch_run.h"
#include "batch/failure_reason.h"
#include "batch/failures.h"
#include "batch/file_table.h"
#include "cli/command_line.h"
#include "cli/progress_line.h"
#include "cli/runner_text.h"
#include "platform/folder.h"
#include "platform/process.h"
#include "platform/shell_command.h"
#include "platform/translation.h"

namespace ugf2sgf {
namespace {

constexpr std::string_view version = UGF2SGF_VERSION;

// The help, in two parts: the usage, which a wrong call shows as well, and the rest.
constexpr const char* usage = platform::toTranslate(
    "Usage: ugf2sgf-cli [-r] [-j N] [--utf8] [FOLDER]\n"
    "       ugf2sgf-cli -h | --help | --version\n"
    "Converts the UGF records (*.ugf) of FOLDER (default: the working folder) to SGF files:\n"
    "FOLDER/NAME.ugf becomes FOLDER/SGF/NAME.sgf.\n"
    "\n"
    "  -r, --recursive  every record in FOLDER and in the folders below it, with no limit on\n"
    "                   their number; hidden folders, SGF folders and links to folders are\n"
    "                   not entered\n"
    "  -j, --jobs N     records converted at once in a -r run (default: the number of processors)\n"
    "      --utf8       SGF text in UTF-8, marked CA[UTF-8], instead of the records' code page 932\n"
    "  -h, --help       print this help and exit\n"
    "      --version    print the version and exit\n");

// Printed only for --help, right after usage. Both texts go through platform::translated when they
// are printed, not here.
constexpr const char* helpDetails = platform::toTranslate(
    "\n"
    "Without -r, at most 500 records of FOLDER are converted, one after another, as the window\n"
    "converts them: it prints \"UGF Count = N\", then \"UGF ==> SGF OK\"; the first failure ends\n"
    "the run, its message on standard error. Records beyond the 500 are left, and named on\n"
    "standard error with the call that converts them all (-r).\n"
    "With -r, every record is tried, in the byte order of the names, folder by folder; each failure\n"
    "goes to standard error as \"PATH: message.\", and the last line is \"UGF ==> SGF: C converted,\n"
    "F failed, P passed over\". On a terminal, standard error shows the progress.\n"
    "A failure's line is followed by one with the system's reason. A record whose name is 200\n"
    "bytes or longer is passed over and named on standard error; the last line is then the\n"
    "summary, with or without -r. A folder that cannot be listed is reported on standard error\n"
    "(with -r it counts as failed and the run goes on).\n"
    "\n"
    "Exit status: 0 when every record was converted; 1 when a record or a folder failed, a record\n"
    "was passed over or left beyond the 500, or standard output could not be written; 2 for a\n"
    "wrong call, or a FOLDER that is not a folder.\n");

// The prefix of every line the runner writes on err in its own name. A record's failure line
// starts with the record's path instead.
constexpr std::string_view runnerName = "ugf2sgf-cli: ";

// One of the runner's own lines on standard error, after its name.
void say(std::ostream& err, const std::string& line)
{
    err << runnerName << line << "\n";
}

// A record's failure: "PATH: message." with the path from the folder given, then the system's
// reason on a line of its own, indented.
void reportFailure(std::ostream& err, const BatchRecord& record, const std::exception_ptr& failure)
{
    try {
        // Rethrowing is how the stored exception's type is recovered. Only an Exception is
        // reported; an exception of any other type leaves reportFailure as it was thrown.
        std::rethrow_exception(failure);
    } catch (const Exception& caught) {
        err << withControlBytesShown(pathInFolder(record.folder, record.name)) << ": "
            << withControlBytesShown(displayText(caught)) << "\n";
        // failureReason also gets the record's folder. An empty reason means there is nothing to
        // add, and no second, indented line is written.
        if (const std::string reason = failureReason(caught, record.folder); !reason.empty()) {
            err << "  " << withControlBytesShown(reason) << "\n";
        }
        // Flushed at once, so that each failure is on err before the run goes on to the next
        // record.
        err.flush();
    }
}

// A record converted that held no game: a warning, which changes neither the output nor the exit
// status.
void reportNoGame(std::ostream& err, const BatchRecord& record)
{
    say(err, platform::withValues(platform::translated("no game found in {path}: it holds neither [Header] nor [Data]"),
                                  {{"{path}", withControlBytesShown(pathInFolder(record.folder, record.name))}}));
}

void reportFolderNotListed(std::ostream& err, std::string_view folder)
{
    say(err, platform::withValues(platform::translated("cannot list the folder {folder}"),
                                  {{"{folder}", withControlBytesShown(folder)}}));
}

void reportPassedOver(std::ostream& err, std::string_view folder, std::string_view name)
{
    // "{bytes}" is longestRecordName + 1, the shortest name length that is passed over, so that
    // the message reads as "N bytes or longer".
    say(err, platform::withValues(platform::translated("passed over {path}: its name is {bytes} bytes or longer"),
                                  {{"{path}", withControlBytesShown(pathInFolder(folder, name))},
                                   {"{bytes}", std::to_string(longestRecordName + 1)}}));
}

// The records that the table of 500 left out, and the call that converts them all.
void reportLeftOut(std::ostream& err, std::string_view folder, std::size_t recordsLeft)
{
    // translatedPlural chooses the wording by recordsLeft: 1 takes the singular sentence, 2 or
    // more the plural one.
    say(err, platform::withValues(
                 platform::translatedPlural(
                     "{n} more record in {folder} was left out: a run without -r takes 500 at most",
                     "{n} more records in {folder} were left out: a run without -r takes 500 at most", recordsLeft),
                 {{"{n}", std::to_string(recordsLeft)}, {"{folder}", withControlBytesShown(folder)}}));
    // The second line gives the -r call for this very folder, built by treeRunCommand and escaped
    // like any name.
    say(err, platform::withValues(
                 platform::translated("to convert them all, with the records of the folders below it: {command}"),
                 {{"{command}", withControlBytesShown(platform::treeRunCommand(folder))}}));
}

void printSummary(std::ostream& out, std::size_t converted, std::size_t failed, std::size_t passedOver)
{
    out << "UGF ==> SGF: " << converted << " converted, " << failed << " failed, " << passedOver << " passed over"
        << std::endl;
}

// The window's batch without the window: the table of at most 500, stopped by the first failure.
int convertOneFolder(const std::string& folder, const BatchOptions& options, std::ostream& out, std::ostream& err)
{
    // The table is 100 KB: keep it off the stack.
    auto fileTable = std::make_unique<FileTableArray>();
    ScanFindings findings;
    // scanInputs fills the table and returns how many records it holds. findings collects whether
    // the folder was listed, the names that are too long, and the records beyond the table.
    const std::int32_t fileCount = scanInputs(folder, *fileTable, findings);
    // A folder that cannot be listed ends the run with 1 before anything reaches out, not even the
    // count.
    if (!findings.folderListed) {
        reportFolderNotListed(err, folder);
        return 1;
    }
    for (const std::string& name : findings.namesTooLong) {
        reportPassedOver(err, folder, name);
    }
    // The count is fileCount, which holds only the table's records: names passed over and records
    // left out are not in it.
    out << "UGF Count = " << fileCount << std::endl;
    // Tells the catch below whether runBatch's exception belongs to a record that was already
    // reported, so that one failure is never printed twice.
    bool failureReported = false;
    try {
        // As in the window, whose button is disabled then: no records, no batch, no SGF folder.
        runBatch(recordsOfTable(folder, *fileTable, fileCount), options, [&](const RecordOutcome& outcome) {
            if (outcome.failure) {
                reportFailure(err, outcome.record, outcome.failure);
                failureReported = true;
            } else if (outcome.noGame) {
                reportNoGame(err, outcome.record);
            }
        });
    } catch (const Exception& failure) {
        // A record's failure is reported with its record; one before any record, here.
        if (!failureReported) {
            // A failure before any record (the batch could not start) has no path to go with it,
            // so only its text is written.
            err << withControlBytesShown(displayText(failure)) << std::endl;
        }
        return 1;
    }
    // With names passed over, the summary replaces "OK": fileCount counts as converted and 0 as
    // failed, since any failure has already returned 1 above.
    if (!findings.namesTooLong.empty()) {
        printSummary(out, static_cast<std::size_t>(fileCount), 0, findings.namesTooLong.size());
    } else {
        out << "UGF ==> SGF OK" << std::endl;
    }
    // Records left beyond the table are named on err after out's last line.
    if (findings.recordsLeft > 0) {
        reportLeftOut(err, folder, findings.recordsLeft);
    }
    // Example: 520 records with short names give a count of 500, "UGF ==> SGF OK", 20 records left
    // out and exit code 1.
    return findings.namesTooLong.empty() && findings.recordsLeft == 0 ? 0 : 1;
}

// Every record of the tree, on several threads, each failure reported and passed.
int convertTree(const std::string& folder, BatchOptions options, std::ostream& out, std::ostream& err,
                const std::optional<TerminalShape>& errTerminal)
{
    // The whole tree is scanned before any record converts, so the count and the progress total
    // are known up front.
    const TreeScan scan = scanTree(folder);
    for (const std::string& notListed : scan.foldersNotListed) {
        reportFolderNotListed(err, notListed);
    }
    for (const BatchRecord& record : scan.namesTooLong) {
        reportPassedOver(err, record.folder, record.name);
    }
    out << "UGF Count = " << scan.records.size() << std::endl;

    std::size_t converted = 0;
    std::size_t failed = 0;
    // Made only when err is a terminal. Otherwise err gets the messages alone.
    std::optional<ProgressLine> progress;
    if (errTerminal) {
        progress.emplace(err, *errTerminal, scan.records.size(), ProgressClock::now());
    }
    // Called before each message on err, so that a message never starts inside the progress line.
    // The next update draws the line again.
    const auto clearProgress = [&progress] {
        if (progress) {
            progress->clear();
        }
    };
    // options is this function's own copy, so setting goOnPastFailure here does not reach
    // runHeadless's options.
    options.goOnPastFailure = true;
    try {
        runBatch(scan.records, options, [&](const RecordOutcome& outcome) {
            if (outcome.failure) {
                clearProgress();
                reportFailure(err, outcome.record, outcome.failure);
                // A failed record counts only in failed. A record with no game still counts as
                // converted.
                ++failed;
            } else {
                if (outcome.noGame) {
                    clearProgress();
                    reportNoGame(err, outcome.record);
                }
                ++converted;
            }
            if (progress) {
                // converted + failed is the number of records finished either way. ProgressLine
                // decides on its own whether enough time has passed to redraw.
                progress->update(converted + failed, ProgressClock::now());
            }
        });
    } catch (const Exception& failure) {
        // Nothing was converted: the batch could not start.
        clearProgress();
        // runBatch threw before any record: the progress is gone, and no summary is printed.
        err << withControlBytesShown(displayText(failure)) << std::endl;
        return 1;
    }
    // out and err may share one terminal, so the progress is cleared before the summary is
    // written.
    clearProgress();
    // Folders not listed count as failed, though no record in them was tried. Example: 10 records,
    // 2 of them failed, and 1 folder not listed give "8 converted, 3 failed".
    failed += scan.foldersNotListed.size();
    printSummary(out, converted, failed, scan.namesTooLong.size());
    return failed == 0 && scan.namesTooLong.empty() ? 0 : 1;
}

}  // namespace

int runHeadless(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err,
                std::optional<TerminalShape> errTerminal)
{
    const auto parsed = parseCommandLine(arguments);
    if (const auto* wrong = std::get_if<WrongCall>(&parsed)) {
        // A wrong call gets the problem on one line, then the usage without helpDetails. It
        // returns 2 before out is ever flushed.
        err << runnerName << withControlBytesShown(wrong->problem) << "\n" << platform::translated(usage);
        return 2;
    }
    const CommandLine& line = std::get<CommandLine>(parsed);

    int exitCode = 0;
    switch (line.action) {
    // Help and version go to out and keep exitCode 0, unless the flush below fails.
    case CommandLine::Action::showHelp: out << platform::translated(usage) << platform::translated(helpDetails); break;
    case CommandLine::Action::showVersion: out << "ugf2sgf-cli " << version << "\n"; break;
    case CommandLine::Action::convert: {
        // Opening the folder is the only check that FOLDER is a folder. When it fails, the code is
        // 2, as for a wrong call, and nothing goes to out.
        if (!platform::Folder(line.folder).opened()) {
            say(err, platform::withValues(platform::translated("not a folder: {folder}"),
                                          {{"{folder}", withControlBytesShown(line.folder)}}));
            return 2;
        }
        const BatchOptions options{
            .encoding = line.utf8 ? OutputEncoding::utf8 : OutputEncoding::codePage932,
            .jobs = line.jobs.value_or(platform::processorsAvailable()),
        };
        exitCode = line.recursive ? convertTree(line.folder, options, out, err, errTerminal)
                                  : convertOneFolder(line.folder, options, out, err);
        break;
    }
    }
    // A full disk or a closed pipe behind standard output shows only when it is flushed.
    if (!out.flush()) {
        err << runnerName << platform::translated("cannot write to standard output") << std::endl;
        return 1;
    }
    return exitCode;
}

}  // namespace ugf2sgf
