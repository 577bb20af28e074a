#include "cli/headless_run.h"

#include <cstdint>
#include <memory>
#include <string>

#include "batch/batch_run.h"
#include "batch/failures.h"
#include "batch/file_table.h"
#include "platform/file_io.h"

namespace ugf2sgf {
namespace {

constexpr std::string_view usage =
    "Usage: ugf2sgf-cli [--utf8] [FOLDER]\n"
    "Converts every *.ugf record in FOLDER (default: the working directory) to FOLDER/SGF/NAME.sgf, "
    "in the record's code page 932 bytes or, with --utf8, in UTF-8.\n"
    "Prints \"UGF Count = N\", then \"UGF ==> SGF OK\" and exits 0; on a failure prints its message to standard error and exits 1.\n";

}  // namespace

int runHeadless(std::span<const std::string_view> arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        out << usage;
        return 0;
    }
    BatchOptions options;
    if (!arguments.empty() && arguments[0] == "--utf8") {
        options.encoding = OutputEncoding::utf8;
        arguments = arguments.subspan(1);
    }
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].starts_with('-'))) {
        err << usage;
        return 2;
    }
    const std::string folder = arguments.empty() ? std::string(".") : std::string(arguments[0]);
    if (!platform::folderExists(folder)) {
        err << "ugf2sgf-cli: cannot enter the folder " << folder << "\n";
        return 2;
    }

    // The table is 100 KB: keep it off the stack.
    auto fileTable = std::make_unique<FileTableArray>();
    const std::int32_t fileCount = scanInputs(folder, *fileTable);
    out << "UGF Count = " << fileCount << std::endl;
    try {
        // As in the window, whose button is disabled then: no records, no batch, no SGF folder.
        runBatch(recordsOfTable(folder, *fileTable, fileCount), options);
    } catch (const Exception& failure) {
        err << displayText(failure) << std::endl;
        return 1;
    }
    out << "UGF ==> SGF OK" << std::endl;
    return 0;
}

}  // namespace ugf2sgf
