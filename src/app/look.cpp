#include "app/look.h"

#include <QFile>

#include "toolkit/font_aliases.h"

namespace ugf2sgf {

void addWindowFontAliases()
{
    QFile file(QStringLiteral(":/fontconfig/ugf2sgf-fonts.conf"));
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray text = file.readAll();
    // Without the aliases the window still works, in the fonts that fontconfig picks instead.
    toolkit::addFontAliases({text.constData(), static_cast<std::size_t>(text.size())});
}

}  // namespace ugf2sgf
