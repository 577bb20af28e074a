#include "batch/file_table.h"

#include <algorithm>

#include "conversion/byte_text.h"
#include "platform/directory_search.h"

namespace ugf2sgf {
namespace {

bool isTaken(const platform::DirectoryEntry& entry)
{
    return entry.kind == platform::EntryKind::file && !entry.name.starts_with('.')
        && entry.name.size() < fileTableSlotSize && matchesRecordPattern(entry.name);
}

}  // namespace

bool matchesRecordPattern(std::string_view name)
{
    constexpr std::string_view extension = ".ugf";
    return name.size() > extension.size()
        && std::ranges::equal(name.substr(name.size() - extension.size()), extension,
                              [](char a, char b) { return asciiLower(a) == b; });
}

std::int32_t scanInputs(std::string_view folder, FileTableArray& fileTable)
{
    std::int32_t fileCount = 0;
    platform::DirectorySearch search(folder.empty() ? std::string(".") : std::string(folder));
    while (fileCount < fileTableSlots) {
        const auto entry = search.next();
        if (!entry) {
            break;
        }
        if (isTaken(*entry)) {
            std::ranges::copy(entry->name, fileTable[static_cast<std::size_t>(fileCount)].begin());
            ++fileCount;
        }
    }
    return fileCount;
}

std::string_view nameInSlot(const FileTableSlot& slot)
{
    return {slot.data(), static_cast<std::size_t>(std::ranges::find(slot, '\0') - slot.begin())};
}

std::vector<BatchRecord> recordsOfTable(std::string_view folder, const FileTableArray& fileTable, std::int32_t fileCount)
{
    std::vector<BatchRecord> records;
    records.reserve(static_cast<std::size_t>(std::max(fileCount, 0)));
    for (std::int32_t n = fileCount; n >= 1; --n) {
        records.push_back({std::string(folder), std::string(nameInSlot(fileTable[static_cast<std::size_t>(n - 1)]))});
    }
    return records;
}

}  // namespace ugf2sgf
