/*
 * Owns the application's forms, treats the first one adopted as the main form that carries the
 * title, and runs the loop on it. Every event handler goes through dispatchEvent, and a failure
 * there reaches handleException, which releases the mouse, asks failureMessage_ for the text and
 * shows it with showException.
 */
#include "toolkit/application.h"

#include "toolkit/back_end.h"

namespace ugf2sgf::toolkit {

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
    prepareApplication();
}

TApplication::~TApplication()
{
    // Cleared before the forms are destroyed, so that mainForm_ never points at a form already
    // gone.
    mainForm_ = nullptr;
    while (!forms_.empty()) {
        forms_.pop_back();
    }
}

void TApplication::setTitle(std::string title)
{
    title_ = std::move(title);
    if (mainForm_ != nullptr) {
        showTitle(*mainForm_, title_);
    }
}

void TApplication::adoptForm(std::unique_ptr<TForm> form)
{
    TForm& adopted = *form;
    forms_.push_back(std::move(form));
    // Only the first form becomes the main form. It is shown the title set so far at once, since
    // setTitle reaches only a main form that already exists.
    if (mainForm_ == nullptr) {
        mainForm_ = &adopted;
        showTitle(*mainForm_, title_);
    }
}

void TApplication::run()
{
    if (mainForm_ == nullptr) {
        return;
    }
    mainForm_->show();
    runLoop(*mainForm_);
}

void TApplication::dispatchEvent(const std::function<void()>& handler) noexcept
{
    try {
        handler();
    } catch (...) {
        // Showing a failure can itself fail (the box and the message need memory); the platform
        // must not see that either.
        try {
            handleException(std::current_exception());
        } catch (...) {
        }
    }
}

void TApplication::handleException(const std::exception_ptr& failure)
{
    releaseMouseCapture();
    if (const std::optional<std::string> message = failureMessage_(failure)) {
        showException(*message);
    }
}

void TApplication::showException(std::string_view message, std::string_view details)
{
    std::string text(message);
    text += '.';
    // For example, "Cannot read" with details "x" shows "Cannot read." with "x" on the line below
    // it.
    if (!details.empty()) {
        text += '\n';
        text += details;
    }
    showBox(BoxIcon::stop, title_, text);
}

void TApplication::showMessage(std::string_view text)
{
    showBox(BoxIcon::information, title_, text);
}

}  // namespace ugf2sgf::toolkit
