#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/form.h"
#include "toolkit/screen.h"

namespace ugf2sgf::toolkit {

// What the error box says of a failure: its message, UTF-8, before the "." that the box always
// appends; or nothing for a failure that the application deliberately does not show.
using FailureMessage = std::function<std::optional<std::string>(const std::exception_ptr& failure)>;

// The toolkit's own reading of a failure, which shows every one: the what() of a std::exception,
// "Unknown failure" for anything else.
std::optional<std::string> whatOf(const std::exception_ptr& failure);

// The application object: its title and icon, the forms it owns, the screen, the message loop
// and the display of failures. The program makes one once the platform's own application object
// exists and hands it to every form it makes; it must outlive them all.
class TApplication {
public:
    // Shown until the program sets a title of its own.
    static constexpr std::string_view defaultTitle = "ugf2sgf";

    // failureMessage reads every failure that reaches handleException. The icon of the
    // application and of its forms is the program's MAINICON, if it ships one.
    explicit TApplication(FailureMessage failureMessage = whatOf);
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;
    // Destroys the forms that createForm made, newest first.
    ~TApplication();

    // UTF-8. The caption of the error box and the main form's icon text, which taskbars show.
    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    // Makes Form(*this, arguments...), owned by the application until it is destroyed itself.
    // The first form made is the main form. A failure of the constructor goes to the caller and
    // leaves nothing behind.
    template <class Form, class... Arguments>
    Form& createForm(Arguments&&... arguments);

    TForm* mainForm() const { return mainForm_; }

    TScreen& screen() { return screen_; }

    // Shows the main form and handles events until the quit that closing it posts is taken.
    void run();

    // Runs an event handler on behalf of the platform: a failure goes to handleException instead
    // of into the platform's event loop, which must never see a C++ exception.
    void dispatchEvent(const std::function<void()>& handler) noexcept;

    // The display of a failure that left the handling of an event: mouse capture released, then
    // showException with the failure's message, unless the application's failure message gives
    // none. The loop then goes on. failure must not be null.
    void handleException(const std::exception_ptr& failure);

    // A modal box: the message with "." appended, under the title, with the stop icon and one OK
    // button; details, where there are any, on the lines below it. Returns when the box is closed.
    void showException(std::string_view message, std::string_view details = {});

    // A modal box: the text as it is, under the title, with the information icon and one OK
    // button. Returns when the box is closed.
    void showMessage(std::string_view text);

private:
    void adoptForm(std::unique_ptr<TForm> form);

    FailureMessage failureMessage_;
    std::string title_{defaultTitle};
    TScreen screen_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
};

template <class Form, class... Arguments>
Form& TApplication::createForm(Arguments&&... arguments)
{
    auto form = std::make_unique<Form>(*this, std::forward<Arguments>(arguments)...);
    Form& made = *form;
    adoptForm(std::move(form));
    return made;
}

}  // namespace ugf2sgf::toolkit
