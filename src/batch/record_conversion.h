#pragma once

#include <cstddef>
#include <string>
#include <system_error>

#include "batch/record_names.h"
#include "conversion/sgf_output.h"
#include "platform/folder.h"

namespace ugf2sgf {

// The encoding of the SGF text written.
enum class OutputEncoding {
    codePage932,  // the record's own bytes, as the record is written
    utf8,         // transcoded, with the CA[UTF-8] opening
};

// The most record text a record may hold: 256 MiB.
inline constexpr std::size_t recordTextCapacity = std::size_t{256} * 1024 * 1024;

// The bounds of one record's conversion: the program's own by default, small ones in tests.
struct RecordLimits {
    std::size_t textCapacity = recordTextCapacity;
    // The most SGF text held before it is written out.
    std::size_t outputBufferSize = SgfOutput::largestPieceSize;
};

// A record's folder and the SGF folder inside it (never reached through a link), opened once for
// the records of that folder: the output is saved inside the folder that was opened. An SGF
// folder that is missing is made; one that cannot be made or opened fails each save with
// EFCreateError.
struct RecordFolders {
    explicit RecordFolders(const std::string& folder);

    std::string path;
    platform::Folder records;
    platform::Folder outputs;
    // Why the SGF folder could not be made, where it was missing: the reason each save gives,
    // since opening it says only that it is missing.
    std::error_code outputsNotMade;
};

// Converts one record file into its output file in the SGF folder beside it, with the record's
// folders open already (folders.path is record.folder). The record is read once; the SGF text is
// written out as it is made, through a buffer of bounded size, so that the memory a record takes
// does not grow with its output. The old output is left exactly as it was unless the new one is
// whole. Throws the record's failure: EFOpenError naming the record, EInvalidOperation for a
// record text beyond limits.textCapacity (refused unread where the file's size shows it),
// EFCreateError naming the output, EWriteError. A record that another program shortens while it is
// read is converted as far as it was read. Returns whether the record text held no game (neither
// "[Header]" nor "[Data]", game_sections.h): it is converted all the same.
bool convertRecordFile(const BatchRecord& record, const RecordFolders& folders, OutputEncoding encoding,
                       const RecordLimits& limits = {});

}  // namespace ugf2sgf
