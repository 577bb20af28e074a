#include "batch/file_table.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "conversion/byte_text.h"
#include "platform/directory_search.h"
#include "platform/folder.h"

namespace ugf2sgf {
namespace {

enum class Verdict { record, nameTooLong, notARecord };

Verdict verdictOn(const platform::DirectoryEntry& entry)
{
    // The name as listed decides, never an alias that a file system keeps beside it.
    if (entry.kind != platform::EntryKind::file || entry.hidden || !matchesRecordPattern(entry.name)) {
        return Verdict::notARecord;
    }
    return entry.name.size() > longestRecordName ? Verdict::nameTooLong : Verdict::record;
}

std::string openableFolder(std::string_view folder)
{
    return folder.empty() ? std::string(".") : std::string(folder);
}

// A folder that a tree scan enters: not hidden, not an output folder, not reached through a link.
bool isEntered(const platform::DirectoryEntry& entry)
{
    return entry.kind == platform::EntryKind::directory && !entry.link && !entry.hidden
        && entry.name != outputFolderName;
}

// A folder of the tree still to scan: opened inside its parent when its turn comes, so that no
// path, however long, is ever opened whole. A parent is held open only while folders inside it
// wait.
struct FolderToScan {
    std::string path;  // as the messages and the records show it
    std::shared_ptr<const platform::Folder> parent;  // none for the top of the tree
    std::string name;
};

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
    platform::DirectorySearch search(platform::Folder(openableFolder(folder)));
    while (fileCount < fileTableSlots) {
        auto entry = search.next();
        if (!entry) {
            break;
        }
        if (verdictOn(*entry) == Verdict::record) {
            std::ranges::copy(entry->name, fileTable[static_cast<std::size_t>(fileCount)].begin());
            ++fileCount;
        }
    }
    return fileCount;
}

std::int32_t scanInputs(std::string_view folder, FileTableArray& fileTable, ScanFindings& findings)
{
    std::int32_t fileCount = 0;
    platform::DirectorySearch search(openableFolder(folder));
    // Once the table is full the listing goes on only to count the records left out of it.
    while (auto entry = search.next()) {
        const Verdict verdict = verdictOn(*entry);
        if (fileCount == fileTableSlots) {
            findings.recordsLeft += verdict == Verdict::record ? 1 : 0;
            continue;
        }
        switch (verdict) {
        case Verdict::record:
            std::ranges::copy(entry->name, fileTable[static_cast<std::size_t>(fileCount)].begin());
            ++fileCount;
            break;
        case Verdict::nameTooLong: findings.namesTooLong.push_back(std::move(entry->name)); break;
        case Verdict::notARecord: break;
        }
    }
    findings.folderListed = search.listed();
    return fileCount;
}

TreeScan scanTree(std::string_view folder)
{
    TreeScan scan;
    // Folders still to scan, the next one last: a folder's sub-folders go on in reverse order.
    std::vector<FolderToScan> folders{{std::string(folder), nullptr, {}}};
    while (!folders.empty()) {
        FolderToScan toScan = std::move(folders.back());
        folders.pop_back();
        const std::string& current = toScan.path;
        const auto opened = std::make_shared<const platform::Folder>(
            toScan.parent ? platform::Folder(*toScan.parent, toScan.name) : platform::Folder(openableFolder(current)));
        toScan.parent.reset();
        std::vector<std::string> records;
        std::vector<std::string> tooLong;
        std::vector<std::string> subFolders;
        platform::DirectorySearch search(*opened);
        while (auto entry = search.next()) {
            if (isEntered(*entry)) {
                subFolders.push_back(std::move(entry->name));
                continue;
            }
            switch (verdictOn(*entry)) {
            case Verdict::record: records.push_back(std::move(entry->name)); break;
            case Verdict::nameTooLong: tooLong.push_back(std::move(entry->name)); break;
            case Verdict::notARecord: break;
            }
        }
        if (!search.listed()) {
            scan.foldersNotListed.push_back(current);
        }
        std::ranges::sort(records);
        std::ranges::sort(tooLong);
        std::ranges::sort(subFolders, std::ranges::greater());
        for (std::string& name : records) {
            scan.records.push_back({current, std::move(name)});
        }
        for (std::string& name : tooLong) {
            scan.namesTooLong.push_back({current, std::move(name)});
        }
        for (std::string& name : subFolders) {
            folders.push_back({pathInFolder(current, name), opened, std::move(name)});
        }
    }
    return scan;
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
