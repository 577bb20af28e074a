#include "cli/headless_run.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "batch/batch_run.h"
#include "batch/failures.h"
#include "batch/file_table.h"
#include "cli/command_line.h"
#include "cli/progress_line.h"
#include "cli/runner_text.h"
#include "platform/folder.h"
#include "platform/process.h"

namespace ugf2sgf {
namespace {

constexpr std::string_view version = UGF2SGF_VERSION;

constexpr std::string_view usage =
    "Usage: ugf2sgf-cli [-r] [-j N] [--utf8] [FOLDER]\n"
    "       ugf2sgf-cli --help | --version\n"
    "Converts the UGF records (*.ugf) of FOLDER (default: the working folder) to SGF files:\n"
    "FOLDER/NAME.ugf becomes FOLDER/SGF/NAME.sgf.\n"
    "\n"
    "  -r, --recursive  every record in FOLDER and in the folders below it, with no limit on\n"
    "                   their number; hidden folders, SGF folders and links to folders are\n"
    "                   not entered\n"
    "  -j, --jobs N     records converted at once in a -r run (default: the number of processors)\n"
    "      --utf8       SGF text in UTF-8, marked CA[UTF-8], instead of the records' code page 932\n"
    "  -h, --help       print this help and exit\n"
    "      --version    print the version and exit\n";

constexpr std::string_view helpDetails =
    "\n"
    "Without -r, at most 500 records of FOLDER are converted, one after another, as the window\n"
    "converts them: it prints \"UGF Count = N\", then \"UGF ==> SGF OK\"; the first failure ends\n"
    "the run, its message on standard error.\n"
    "With -r, every record is tried, in the byte order of the names, folder by folder; each failure\n"
    "goes to standard error as \"PATH: message.\", and the last line is \"UGF ==> SGF: C converted,\n"
    "F failed, P passed over\". On a terminal, standard error shows the progress.\n"
    "A record whose name is 200 bytes or longer is passed over and named on standard error; the\n"
    "last line is then the summary, with or without -r. A folder that cannot be listed is\n"
    "reported on standard error (with -r it counts as failed and the run goes on).\n"
    "\n"
    "Exit status: 0 when every record was converted; 1 when a record or a folder failed or a\n"
    "record was passed over, or standard output could not be written; 2 for a wrong call.\n";

constexpr std::string_view runnerName = "ugf2sgf-cli: ";

std::string messageOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const Exception& caught) {
        return displayText(caught);
    }
}

void reportFolderNotListed(std::ostream& err, std::string_view folder)
{
    err << runnerName << "cannot list the folder " << withControlBytesShown(folder) << "\n";
}

void reportPassedOver(std::ostream& err, std::string_view folder, std::string_view name)
{
    err << runnerName << "passed over " << withControlBytesShown(pathInFolder(folder, name))
        << ": its name is " << longestRecordName + 1 << " bytes or longer\n";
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
    const std::int32_t fileCount = scanInputs(folder, *fileTable, findings);
    if (!findings.folderListed) {
        reportFolderNotListed(err, folder);
        return 1;
    }
    for (const std::string& name : findings.namesTooLong) {
        reportPassedOver(err, folder, name);
    }
    out << "UGF Count = " << fileCount << std::endl;
    try {
        // As in the window, whose button is disabled then: no records, no batch, no SGF folder.
        runBatch(recordsOfTable(folder, *fileTable, fileCount), options);
    } catch (const Exception& failure) {
        err << withControlBytesShown(displayText(failure)) << std::endl;
        return 1;
    }
    if (!findings.namesTooLong.empty()) {
        printSummary(out, static_cast<std::size_t>(fileCount), 0, findings.namesTooLong.size());
        return 1;
    }
    out << "UGF ==> SGF OK" << std::endl;
    return 0;
}

// Every record of the tree, on several threads, each failure reported and passed.
int convertTree(const std::string& folder, BatchOptions options, std::ostream& out, std::ostream& err,
                bool errIsTerminal)
{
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
    std::optional<ProgressLine> progress;
    if (errIsTerminal) {
        progress.emplace(err, scan.records.size(), ProgressClock::now());
    }
    options.goOnPastFailure = true;
    try {
        runBatch(scan.records, options, [&](const RecordOutcome& outcome) {
            if (outcome.failure) {
                if (progress) {
                    progress->clear();
                }
                err << withControlBytesShown(pathInFolder(outcome.record.folder, outcome.record.name)) << ": "
                    << withControlBytesShown(messageOf(outcome.failure)) << std::endl;
                ++failed;
            } else {
                ++converted;
            }
            if (progress) {
                progress->update(converted + failed, ProgressClock::now());
            }
        });
    } catch (const Exception& failure) {
        // Nothing was converted: the batch could not start.
        if (progress) {
            progress->clear();
        }
        err << withControlBytesShown(displayText(failure)) << std::endl;
        return 1;
    }
    if (progress) {
        progress->clear();
    }
    failed += scan.foldersNotListed.size();
    printSummary(out, converted, failed, scan.namesTooLong.size());
    return failed == 0 && scan.namesTooLong.empty() ? 0 : 1;
}

}  // namespace

int runHeadless(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err, bool errIsTerminal)
{
    const auto parsed = parseCommandLine(arguments);
    if (const auto* wrong = std::get_if<WrongCall>(&parsed)) {
        err << runnerName << withControlBytesShown(wrong->problem) << "\n" << usage;
        return 2;
    }
    const CommandLine& line = std::get<CommandLine>(parsed);

    int exitCode = 0;
    switch (line.action) {
    case CommandLine::Action::showHelp: out << usage << helpDetails; break;
    case CommandLine::Action::showVersion: out << "ugf2sgf-cli " << version << "\n"; break;
    case CommandLine::Action::convert: {
        if (!platform::Folder(line.folder).opened()) {
            err << runnerName << "cannot enter the folder " << withControlBytesShown(line.folder) << "\n";
            return 2;
        }
        const BatchOptions options{
            .encoding = line.utf8 ? OutputEncoding::utf8 : OutputEncoding::codePage932,
            .jobs = line.jobs.value_or(platform::processorsAvailable()),
        };
        exitCode = line.recursive ? convertTree(line.folder, options, out, err, errIsTerminal)
                                  : convertOneFolder(line.folder, options, out, err);
        break;
    }
    }
    // A full disk or a closed pipe behind standard output shows only when it is flushed.
    if (!out.flush()) {
        err << runnerName << "cannot write to standard output" << std::endl;
        return 1;
    }
    return exitCode;
}

}  // namespace ugf2sgf
