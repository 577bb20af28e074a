#include "toolkit/application.h"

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

TApplication::TApplication(FailureMessage failureMessage) : failureMessage_(std::move(failureMessage))
{
    // Only the posted quit ends the loop: closing the error box, or any window but the main
    // form, must not.
    QApplication::setQuitOnLastWindowClosed(false);
    if (const QIcon icon = mainIcon(); !icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
    installQtTranslation();
}

void TApplication::setTitle(std::string title)
{
    title_ = std::move(title);
    if (mainForm_ != nullptr) {
        mainForm_->native().setWindowIconText(qtText(title_));
    }
}

void TApplication::adoptForm(std::unique_ptr<TForm> form)
{
    TForm& adopted = *form;
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) {
        mainForm_ = &adopted;
        mainForm_->native().setWindowIconText(qtText(title_));
    }
}

void TApplication::run()
{
    if (mainForm_ == nullptr) {
        return;
    }
    mainForm_->show();
    QApplication::exec();
}

void TApplication::terminate()
{
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::handleException(const std::exception_ptr& failure)
{
    if (QWidget* grabber = QWidget::mouseGrabber(); grabber != nullptr) {
        grabber->releaseMouse();
    }
    if (const std::optional<std::string> message = failureMessage_(failure)) {
        showException(*message);
    }
}

void TApplication::showException(std::string_view message, std::string_view details)
{
    std::string text(message);
    text += '.';
    if (!details.empty()) {
        text += '\n';
        text += details;
    }
    QMessageBox box(QMessageBox::Critical, qtText(title_), qtText(text), QMessageBox::Ok);
    // A file name in the message is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::showMessage(std::string_view text)
{
    QMessageBox box(QMessageBox::Information, qtText(title_), qtText(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace ugf2sgf::toolkit
