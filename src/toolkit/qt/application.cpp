#include "toolkit/back_end.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

#include <memory>

#include "toolkit/qt/native.h"
#include "toolkit/qt/qt_text.h"

namespace ugf2sgf::toolkit {
namespace {

// The program's icon, if it ships one: its images, one a size, in the resource folder named as
// Windows programs name their icon.
constexpr auto mainIconResources = ":/MAINICON";

QIcon mainIcon()
{
    QIcon icon;
    const QDir images(QString::fromLatin1(mainIconResources));
    for (const QString& image : images.entryList(QDir::Files, QDir::Name)) {
        icon.addFile(images.filePath(image));
    }
    return icon;
}

// Qt's own texts (the folder chooser's, the message boxes' buttons) in the user's language, from
// the catalogues that come with Qt (Debian: qt6-translations-l10n); English where there are none.
// The translator is the QApplication's, and goes with it.
void installQtTranslation()
{
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        translator->setParent(qApp);
        QCoreApplication::installTranslator(translator.release());
    }
}

}  // namespace

void prepareApplication()
{
    // Only the posted quit ends the loop: closing the error box, or any window but the main
    // form, must not.
    QApplication::setQuitOnLastWindowClosed(false);
    if (const QIcon icon = mainIcon(); !icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
    installQtTranslation();
}

void showTitle(TForm& mainForm, std::string_view title)
{
    mainForm.native().setWindowIconText(qtText(title));
}

void runLoop(TForm& /*mainForm*/)
{
    QApplication::exec();
}

void postQuit()
{
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void releaseMouseCapture()
{
    if (QWidget* grabber = QWidget::mouseGrabber(); grabber != nullptr) {
        grabber->releaseMouse();
    }
}

void showBox(BoxIcon icon, std::string_view caption, std::string_view text)
{
    QMessageBox box(icon == BoxIcon::stop ? QMessageBox::Critical : QMessageBox::Information, qtText(caption),
                    qtText(text), QMessageBox::Ok);
    // A file name in the text is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace ugf2sgf::toolkit
