/*
 * Asks the user for a folder through Qt's dialog, with paths crossing as bytes in the file
 * system's local encoding.
 */
#include "toolkit/folder_chooser.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QString>

#include "toolkit/qt/qt_text.h"

namespace ugf2sgf::toolkit {

std::optional<std::string> chooseFolder(std::string_view caption, std::string_view startFolder)
{
    // The start folder is made absolute, so a relative one resolves against the current directory.
    const QString start = QDir(QFile::decodeName(QByteArray(startFolder.data(), static_cast<qsizetype>(startFolder.size()))))
                              .absolutePath();
    const QString chosen = QFileDialog::getExistingDirectory(nullptr, qtText(caption), start);
    // Cancelling gives an empty string.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(chosen).toStdString();
}

}  // namespace ugf2sgf::toolkit
