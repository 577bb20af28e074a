#include "toolkit/application.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

#include "toolkit/qt_text.h"

namespace ugf2sgf::toolkit {
namespace {

// The program's icon, if it ships one under the resource name that Windows programs use.
constexpr auto mainIconResource = ":/MAINICON";

}  // namespace

std::optional<std::string> whatOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& shown) {
        return shown.what();
    } catch (...) {
        return "Unknown failure";
    }
}

TApplication::TApplication(FailureMessage failureMessage) : failureMessage_(std::move(failureMessage))
{
    // Only the posted quit ends the loop: closing the error box, or any window but the main
    // form, must not.
    QApplication::setQuitOnLastWindowClosed(false);
    if (QIcon icon(mainIconResource); !icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
}

TApplication::~TApplication()
{
    mainForm_ = nullptr;
    while (!forms_.empty()) {
        forms_.pop_back();
    }
}

void TApplication::setTitle(std::string title)
{
    title_ = std::move(title);
    if (mainForm_ != nullptr) {
        mainForm_->setWindowIconText(qtText(title_));
    }
}

void TApplication::adoptForm(std::unique_ptr<TForm> form)
{
    TForm& adopted = *form;
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) {
        mainForm_ = &adopted;
        mainForm_->setWindowIconText(qtText(title_));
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

void TApplication::dispatchEvent(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        // Showing a failure can itself fail (the box and the message need memory); Qt must not
        // see that either.
        try {
            handleException(std::current_exception());
        } catch (...) {
        }
    }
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

void TApplication::showException(std::string_view message)
{
    std::string text(message);
    text += '.';
    QMessageBox box(QMessageBox::Critical, qtText(title_), qtText(text), QMessageBox::Ok);
    // A file name in the message is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace ugf2sgf::toolkit
