#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "batch/file_table.h"
#include "batch/record_text_buffer.h"

namespace ugf2sgf {

// Output files go to the folder SGF of the working directory.
inline constexpr std::string_view outputFolder = "./SGF";

// "./SGF/" + the input name less its last three bytes + "sgf": game.ugf gives ./SGF/game.sgf.
std::string outputNameFor(std::string_view inputName);

// Creates the output folder unless it exists. A folder that cannot be made shows as the
// first save's EFCreateError.
void makeSureOfOutputFolder();

// Replaces the buffer's UGF text by its SGF text.
void convertBufferedRecord(RecordTextBuffer& buffer);

// The batch: makes sure of the output folder, then takes every record of the table, last slot
// first, through the buffer: load, convertRecord, save under the output name, clear. The first
// failure ends the batch; the outputs saved before it stay. Running out of memory is reported
// as EOutOfMemory.
void runBatch(const FileTableArray& fileTable, std::int32_t fileCount, RecordTextBuffer& buffer,
              const std::function<void()>& convertRecord);

}  // namespace ugf2sgf
