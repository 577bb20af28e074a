#include "app/folder_choice.h"

#include "app/project.h"
#include "toolkit/folder_chooser.h"

namespace ugf2sgf {

std::optional<std::string> chooseRecordsFolder()
{
    return toolkit::chooseFolder("Choose the folder of the UGF records", ".");
}

int runWindowCall(toolkit::TApplication& application, const WindowCall& call)
{
    std::optional<std::string> folder = call.folder;
    if (!folder && call.chooseFolder) {
        folder = chooseRecordsFolder();
        if (!folder) {
            return 0;
        }
    }
    return runProject(application, folder.value_or("."), call.options);
}

}  // namespace ugf2sgf
