#include "app/folder_choice.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/project.h"
#include "batch/file_table.h"
#include "platform/translation.h"
#include "toolkit/folder_chooser.h"

namespace ugf2sgf {
namespace {

// A program double-clicked where it was unzipped: started in its own folder, which holds no
// records. It then asks for the folder, as --choose-folder does; among records it counts them.
bool startedInOwnFolderWithoutRecords(const std::string& programFolder)
{
    std::error_code error;
    const std::filesystem::path own(std::u8string(programFolder.begin(), programFolder.end()));
    if (programFolder.empty() || !std::filesystem::equivalent(own, ".", error)) {
        return false;
    }
    const auto table = std::make_unique<FileTableArray>();
    return scanInputs(".", *table) == 0;
}

}  // namespace

std::optional<std::string> chooseRecordsFolder()
{
    return toolkit::chooseFolder(platform::translated("Choose the folder of the UGF records"), ".");
}

int runWindowCall(toolkit::TApplication& application, const WindowCall& call)
{
    const auto checked = inputsOf(call.paths);
    const auto* inputs = std::get_if<WindowInputs>(&checked);
    if (inputs == nullptr) {
        return 2;
    }
    if (!inputs->records.empty()) {
        return runProject(application, inputs->records, call.options);
    }
    std::optional<std::string> folder = inputs->folder;
    if (!folder && (call.chooseFolder || startedInOwnFolderWithoutRecords(call.programFolder))) {
        folder = chooseRecordsFolder();
        if (!folder) {
            return 0;
        }
    }
    return runProject(application, folder.value_or("."), call.options);
}

}  // namespace ugf2sgf
