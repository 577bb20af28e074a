#pragma once

#include <memory>
#include <string_view>

#include "toolkit/button.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

// The calls into a window system that a back end of the toolkit implements, in a folder of its
// own below this one, besides the components' Window classes; the rest of the toolkit is written
// once, above them. Texts are UTF-8.
namespace ugf2sgf::toolkit {

// A control is made on its owner's window, with the description's font unless it takes the
// form's; a button's clicks go to button.click().
std::unique_ptr<TForm::Window> makeFormWindow(TForm& form, const FormProperties& properties);
std::unique_ptr<TLabel::Window> makeLabelWindow(TForm& owner, const LabelProperties& properties);
std::unique_ptr<TButton::Window> makeButtonWindow(TButton& button, TForm& owner, const ButtonProperties& properties);

// The screen's pixels per inch, which design pixels are scaled to.
int screenPixelsPerInch();

// The application's side, of which a program has one: what it needs before the first form (its
// icon, its own texts' language); its title where the platform shows one with the main form (a
// taskbar's text); the loop, which runs until the posted quit is taken, once the event being
// handled is done; and a modal box with one OK button, its text as it is.
enum class BoxIcon { stop, information };
void prepareApplication();
void showTitle(TForm& mainForm, std::string_view title);
void runLoop(TForm& mainForm);
void postQuit();
void releaseMouseCapture();
void showBox(BoxIcon icon, std::string_view caption, std::string_view text);

}  // namespace ugf2sgf::toolkit
