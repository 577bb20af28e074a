#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

// The calls into a window system that a back end of the toolkit implements, in a folder of its
// own below this one; everything else of the toolkit is written once, above them. Texts are UTF-8.
namespace ugf2sgf::toolkit {

// A form's top-level window, made at the description's place and size, scaled to the screen.
class TForm::Window {
public:
    virtual ~Window() = default;

    // Shown exactly, nothing appended.
    virtual void setTitle(std::string_view title) = 0;
    // Whether files and folders dropped from the desktop reach the form's dropFiles.
    virtual void takeDrops(bool take) = 0;
    // The back end calls the form's showing() on the way.
    virtual void showWindow() = 0;
    virtual bool isShown() const = 0;
    // As the close box does: the back end asks the form's closing() whether to hide.
    virtual void closeWindow() = 0;
    // Paints the window and its controls now, while no event is being handled.
    virtual void paintNow() = 0;
    // Centres the window on the screen that it is on.
    virtual void centre() = 0;
    // Tab goes through the buttons in this order; the first has the focus when the window shows.
    virtual void chainTabStops(std::span<TButton* const> buttons) = 0;
    // The form's fixed text colours have grown: the faces are chosen again (readableOn).
    virtual void chooseFaces() = 0;
};

// A label's control: plain text, no markup and no accelerator.
class TLabel::Window {
public:
    virtual ~Window() = default;

    // With autoSize the control then takes the size of its text, its left and top edges fixed.
    virtual void showCaption(std::string_view caption, bool autoSize) = 0;
};

// A push button's control, which the keyboard focus reaches.
class TButton::Window {
public:
    virtual ~Window() = default;

    virtual void showCaption(std::string_view caption) = 0;
    // A disabled button is greyed and takes no click.
    virtual bool clickable() const = 0;
    virtual void setClickable(bool clickable) = 0;
};

// Each back end makes its own. A control is made on its owner's window with the description's
// font, unless it takes the form's; a button's clicks go to button.click().
std::unique_ptr<TForm::Window> makeFormWindow(TForm& form, const FormProperties& properties);
std::unique_ptr<TLabel::Window> makeLabelWindow(TForm& owner, const LabelProperties& properties);
std::unique_ptr<TButton::Window> makeButtonWindow(TButton& button, TForm& owner, const ButtonProperties& properties);

// The screen's pixels per inch, which design pixels are scaled to.
int screenPixelsPerInch();

// The application's side of the window system, of which a program has one.
enum class BoxIcon { stop, information };

// What the platform's application needs before the first form: its icon, its own texts' language.
void prepareApplication();
// The application's title where the platform shows it with the main form (a taskbar's text).
void showTitle(TForm& mainForm, std::string_view title);
// Handles events until the posted quit is taken.
void runLoop(TForm& mainForm);
// The loop ends once the event being handled is done.
void postQuit();
void releaseMouseCapture();
// Modal, with one OK button, text shown as it is; returns when it is closed.
void showBox(BoxIcon icon, std::string_view caption, std::string_view text);

}  // namespace ugf2sgf::toolkit
