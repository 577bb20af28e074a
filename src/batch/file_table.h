#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/record_names.h"

// The input scan: the names of the records to convert, found once at start-up.
namespace ugf2sgf {

inline constexpr int fileTableSlots = 500;
inline constexpr std::size_t fileTableSlotSize = 200;

// Each slot holds one bare file name followed by a zero byte; unused bytes and slots are zero.
using FileTableSlot = std::array<char, fileTableSlotSize>;
using FileTableArray = std::array<FileTableSlot, fileTableSlots>;

// The longest record name taken, as a slot holds it with its zero byte. A record whose name is
// 200 bytes or longer is passed over, in every scan.
inline constexpr std::size_t longestRecordName = fileTableSlotSize - 1;

// True for a name that "*.ugf" matches: it ends in ".ugf" in any ASCII letter case.
bool matchesRecordPattern(std::string_view name);

// Fills the table with the records of the folder in the order the folder lists them
// and returns their count, at most 500. Taken are regular files (or links to them) whose names
// match; hidden names (a leading "."), folders and special files (FIFOs, sockets, devices) are
// passed over, and so is a name too long for a slot. The table must be all zeros beforehand.
std::int32_t scanInputs(std::string_view folder, FileTableArray& fileTable);

// What a scan met besides the records it took.
struct ScanFindings {
    // False when the folder could not be listed, or its listing broke off.
    bool folderListed = true;
    // The records passed over for their name's length, as the folder lists them.
    std::vector<std::string> namesTooLong;
    // The records that the full table left out.
    std::size_t recordsLeft = 0;
};

// The same scan, the same table, with what it met besides: the names passed over for their
// length until the table was full, how many records the full table left out (the listing goes
// on to its end to count them), and whether the folder could be listed.
std::int32_t scanInputs(std::string_view folder, FileTableArray& fileTable, ScanFindings& findings);

// The records of a folder tree, with what the scan met besides.
struct TreeScan {
    std::vector<BatchRecord> records;
    std::vector<BatchRecord> namesTooLong;     // passed over for their name's length
    std::vector<std::string> foldersNotListed;  // could not be listed, or their listing broke off
};

// Every record in the folder and in the folders below it, with no limit on their number, taken
// by the same rules as scanInputs. Hidden folders, SGF folders and links to folders are not
// entered. The order is fixed, whatever the file system's: a folder's records in the byte order
// of their names, then its sub-folders in the same order, each taken whole in the same way. A
// folder that cannot be listed is noted and the scan goes on; the records its listing gave
// before a break are taken.
TreeScan scanTree(std::string_view folder);

// The name held in a slot, up to its zero byte.
std::string_view nameInSlot(const FileTableSlot& slot);

// The records of the table's slots in use, in the order the batch takes them: the last slot first.
std::vector<BatchRecord> recordsOfTable(std::string_view folder, const FileTableArray& fileTable, std::int32_t fileCount);

}  // namespace ugf2sgf
