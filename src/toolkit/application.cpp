#include "toolkit/application.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QMetaObject>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <exception>
#include <utility>

#include "toolkit/qt_text.h"
#include "toolkit/screen.h"

namespace ugf2sgf::toolkit {
namespace {

// The program's icon, if it ships one under the resource name that Windows programs use.
constexpr auto mainIconResource = ":/MAINICON";

}  // namespace

TApplication* Application = nullptr;

TApplication::TApplication()
{
    Application = this;
    // Only the posted quit ends the loop: closing the error box, or any window but the main
    // form, must not.
    QApplication::setQuitOnLastWindowClosed(false);
    if (QIcon icon(mainIconResource); !icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
}

TApplication::~TApplication()
{
    while (!forms_.empty()) {
        forms_.back().forgetReference();
        forms_.pop_back();
    }
    if (Application == this) {
        Application = nullptr;
    }
}

void TApplication::setTitle(std::string title)
{
    title_ = std::move(title);
    if (mainForm_ != nullptr) {
        mainForm_->setWindowIconText(qtText(title_));
    }
}

void TApplication::adoptForm(std::unique_ptr<TForm> form, std::function<void()> forgetReference)
{
    TForm* adopted = form.get();
    forms_.push_back({std::move(form), std::move(forgetReference)});
    if (mainForm_ == nullptr) {
        mainForm_ = adopted;
        mainForm_->setWindowIconText(qtText(title_));
    }
}

void TApplication::Run()
{
    if (mainForm_ == nullptr) {
        return;
    }
    mainForm_->show();
    QApplication::exec();
}

void TApplication::Terminate()
{
    QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TApplication::HandleException(const Exception& failure)
{
    if (QWidget* grabber = QWidget::mouseGrabber(); grabber != nullptr) {
        grabber->releaseMouse();
    }
    if (dynamic_cast<const EAbort*>(&failure) != nullptr) {
        return;
    }
    ShowException(failure);
}

void TApplication::ShowException(const Exception& failure)
{
    QMessageBox box(QMessageBox::Critical, qtText(title_), qtText(displayText(failure)), QMessageBox::Ok);
    // A file name in the message is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    if (exceptionBoxObserver_) {
        QTimer::singleShot(0, &box, [this, &box] { exceptionBoxObserver_(box); });
    }
    box.exec();
}

void TApplication::setExceptionBoxObserver(ExceptionBoxObserver observer)
{
    exceptionBoxObserver_ = std::move(observer);
}

void dispatchEvent(const std::function<void()>& handler) noexcept
{
    // Showing a failure can itself fail (the box and the message need memory); Qt must not see
    // that either.
    const auto display = [](const auto& showFailure) {
        try {
            if (Application != nullptr) {
                showFailure(*Application);
            }
        } catch (...) {
        }
    };
    try {
        handler();
    } catch (const Exception& failure) {
        display([&failure](TApplication& application) { application.HandleException(failure); });
    } catch (const std::bad_alloc&) {
        display([](TApplication& application) { application.HandleException(EOutOfMemory()); });
    } catch (const std::exception& failure) {
        display([&failure](TApplication& application) { application.HandleException(Exception(failure.what())); });
    } catch (...) {
        display([](TApplication& application) { application.HandleException(Exception("Unknown failure")); });
    }
}

}  // namespace ugf2sgf::toolkit
