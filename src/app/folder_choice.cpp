#include "app/folder_choice.h"

#include "app/project.h"
#include "platform/translation.h"
#include "toolkit/folder_chooser.h"

namespace ugf2sgf {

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
    if (!folder && call.chooseFolder) {
        folder = chooseRecordsFolder();
        if (!folder) {
            return 0;
        }
    }
    return runProject(application, folder.value_or("."), call.options);
}

}  // namespace ugf2sgf
