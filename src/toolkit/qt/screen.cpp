#include "toolkit/screen.h"

#include <QCursor>
#include <QGuiApplication>

namespace ugf2sgf::toolkit {

// The cursor is read back from Qt's override rather than kept here, so the two cannot disagree
// (the tool sets no override of its own anywhere else).
TCursor TScreen::cursor() const
{
    const QCursor* override = QGuiApplication::overrideCursor();
    return override != nullptr && override->shape() == Qt::WaitCursor ? crHourGlass : crDefault;
}

void TScreen::setCursor(TCursor cursor)
{
    if (cursor == crDefault) {
        while (QGuiApplication::overrideCursor() != nullptr) {
            QGuiApplication::restoreOverrideCursor();
        }
        return;
    }
    // Qt stacks overrides; replacing the one in force keeps a single level to undo.
    if (QGuiApplication::overrideCursor() != nullptr) {
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
}

}  // namespace ugf2sgf::toolkit
