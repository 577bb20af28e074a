#include "app/folder_choice.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QString>

#include "app/project.h"

namespace ugf2sgf {

std::optional<std::string> chooseRecordsFolder()
{
    const QString chosen =
        QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Choose the folder of the UGF records"), QDir::currentPath());
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(chosen).toStdString();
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
