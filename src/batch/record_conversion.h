#pragma once

#include "batch/batch_run.h"

namespace ugf2sgf {

// Converts one record file into its output file in the SGF folder beside it: reads the record,
// converts its text and saves the SGF text, the old output left exactly as it was unless the new
// one is whole. Throws the record's failure: EFOpenError naming the record, EInvalidOperation for
// a record beyond the record text capacity, EFCreateError naming the output, EWriteError.
void convertRecordFile(const BatchRecord& record, OutputEncoding encoding);

}  // namespace ugf2sgf
