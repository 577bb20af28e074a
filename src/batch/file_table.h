#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "batch/batch_run.h"

// The input scan: the names of the records to convert, found once at start-up.
namespace ugf2sgf {

inline constexpr int fileTableSlots = 500;
inline constexpr std::size_t fileTableSlotSize = 200;

// Each slot holds one bare file name followed by a zero byte; unused bytes and slots are zero.
using FileTableSlot = std::array<char, fileTableSlotSize>;
using FileTableArray = std::array<FileTableSlot, fileTableSlots>;

// True for a name that "*.ugf" matches: it ends in ".ugf" in any ASCII letter case.
bool matchesRecordPattern(std::string_view name);

// Fills the table with the records of the folder in the order the folder lists them
// and returns their count, at most 500. Taken are regular files (or links to them) whose names
// match; hidden names (a leading "."), folders and special files (FIFOs, sockets, devices) are
// passed over, and so is a name too long for a slot. The table must be all zeros beforehand.
std::int32_t scanInputs(std::string_view folder, FileTableArray& fileTable);

// The name held in a slot, up to its zero byte.
std::string_view nameInSlot(const FileTableSlot& slot);

// The records of the table's slots in use, in the order the batch takes them: the last slot first.
std::vector<BatchRecord> recordsOfTable(std::string_view folder, const FileTableArray& fileTable, std::int32_t fileCount);

}  // namespace ugf2sgf
