#include "toolkit/application.h"

#include "toolkit/win32/native.h"
#include "platform/win32/wide_text.h"

namespace ugf2sgf::toolkit {

TApplication::TApplication(FailureMessage failureMessage) : failureMessage_(std::move(failureMessage)) {}

// Windows shows a form's caption on its taskbar button; the title is the error box's caption.
void TApplication::setTitle(std::string title)
{
    title_ = std::move(title);
}

void TApplication::adoptForm(std::unique_ptr<TForm> form)
{
    TForm& adopted = *form;
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) {
        mainForm_ = &adopted;
    }
}

void TApplication::run()
{
    if (mainForm_ == nullptr) {
        return;
    }
    mainForm_->show();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (mainForm_->native().takeMessage(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void TApplication::terminate()
{
    PostQuitMessage(0);
}

void TApplication::handleException(const std::exception_ptr& failure)
{
    ReleaseCapture();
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
    // Owned by the active window, which it disables while it is open; with none (a failure before
    // the main form is shown) every window of the program is disabled instead.
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, win32::shownWide(text).c_str(), win32::shownWide(title_).c_str(),
                MB_OK | MB_ICONSTOP | (owner == nullptr ? MB_TASKMODAL : 0));
}

void TApplication::showMessage(std::string_view text)
{
    HWND owner = GetActiveWindow();
    MessageBoxW(owner, win32::shownWide(text).c_str(), win32::shownWide(title_).c_str(),
                MB_OK | MB_ICONINFORMATION | (owner == nullptr ? MB_TASKMODAL : 0));
}

}  // namespace ugf2sgf::toolkit
