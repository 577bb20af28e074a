#pragma once

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/failures.h"
#include "toolkit/form.h"

class QMessageBox;

namespace ugf2sgf::toolkit {

// The application object: its title, the forms it owns, the message loop and the default display
// of failures. One lives while the program runs, reachable as Application; a QApplication must
// exist for all of its lifetime.
class TApplication {
public:
    // Shown until the program sets a title of its own.
    static constexpr std::string_view defaultTitle = "ugf2sgf";

    TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    // Destroys the forms, newest first, and resets the references that CreateForm filled.
    ~TApplication();

    // UTF-8. The caption of the error box and the main form's icon text, which taskbars show.
    const std::string& Title() const { return title_; }
    void setTitle(std::string title);

    // Nothing is registered to run at initialisation.
    void Initialize() {}

    // Makes a form owned by the application and stores it in reference, which stays null if the
    // constructor fails. The first form made is the main form. Running out of memory is
    // reported as EOutOfMemory.
    template <class Form, class... Arguments>
    void CreateForm(Form*& reference, Arguments&&... arguments);

    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and handles events until Terminate's quit is taken.
    void Run();

    // Posts the quit: the loop ends once the event being handled is done.
    void Terminate();

    // The display of a failure that left the handling of an event: mouse capture released, an
    // EAbort shown not at all, anything else in ShowException's box. The loop then goes on.
    void HandleException(const Exception& failure);

    // A modal box: the message with "." appended, under the title, with the stop icon and one
    // OK button. Returns when the box is closed.
    void ShowException(const Exception& failure);

    // Called with each error box once it is open, so that a test can read and close it.
    using ExceptionBoxObserver = std::function<void(QMessageBox& box)>;
    void setExceptionBoxObserver(ExceptionBoxObserver observer);

private:
    struct OwnedForm {
        std::unique_ptr<TForm> form;
        std::function<void()> forgetReference;
    };

    void adoptForm(std::unique_ptr<TForm> form, std::function<void()> forgetReference);

    std::string title_{defaultTitle};
    std::vector<OwnedForm> forms_;
    TForm* mainForm_ = nullptr;
    ExceptionBoxObserver exceptionBoxObserver_;
};

extern TApplication* Application;

// Runs an event handler on behalf of Qt: a failure goes to the application's display instead of
// into Qt's event loop, which must never see a C++ exception.
void dispatchEvent(const std::function<void()>& handler) noexcept;

template <class Form, class... Arguments>
void TApplication::CreateForm(Form*& reference, Arguments&&... arguments)
{
    reference = nullptr;
    try {
        auto form = std::make_unique<Form>(std::forward<Arguments>(arguments)...);
        // The constructor reads no reference to its own form, so it is set once the form is
        // whole and owned.
        Form* made = form.get();
        adoptForm(std::move(form), [&reference] { reference = nullptr; });
        reference = made;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
}

}  // namespace ugf2sgf::toolkit
