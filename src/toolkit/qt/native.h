#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <optional>
#include <span>
#include <string_view>

#include "toolkit/back_end.h"
#include "toolkit/font.h"
#include "toolkit/qt/qt_text.h"

class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QEvent;
class QKeyEvent;
class QShowEvent;

// The Qt widgets behind the toolkit's forms and controls. The back end and the tests of the Qt
// back end see them; the program does not.
namespace ugf2sgf::toolkit {

class TForm::Native : public QWidget, public TForm::Window {
public:
    Native(TForm& form, const FormProperties& properties);

    void setTitle(std::string_view title) override;
    void takeDrops(bool take) override { setAcceptDrops(take); }
    void showWindow() override { show(); }
    bool isShown() const override { return isVisible(); }
    void closeWindow() override { close(); }
    void paintNow() override { repaint(); }
    // The window with its frame is centred. Under an X11 window manager the frame is not known
    // before the window is first mapped; then the client area is centred instead.
    void centre() override;
    void chainTabStops(std::span<TButton* const> buttons) override;
    // The desktop's palette while it keeps every fixed colour readable against its window and
    // button faces, else the design's. The form's own text colour, if it fixes one, stays on either.
    void chooseFaces() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // A new application palette reaches a window here, not in changeEvent.
    bool event(QEvent* event) override;
    // The user's input to the form and its controls, which the form may drop.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm& form_;
    std::optional<Rgb> ownTextColour_;
};

class TLabel::Native : public QLabel, public TLabel::Window {
public:
    Native(TForm& owner, const LabelProperties& properties);

    void showCaption(std::string_view caption) override;
};

class TButton::Native : public QPushButton, public TButton::Window {
public:
    Native(TButton& button, TForm& owner, const ButtonProperties& properties);

    void showCaption(std::string_view caption) override { setText(qtText(caption)); }
    bool clickable() const override { return isEnabled(); }
    void setClickable(bool clickable) override { setEnabled(clickable); }
};

// The widget of a form, label or button: a QWidget, QLabel or QPushButton.
template <class Component>
auto& qtWidget(const Component& component)
{
    return component.native();
}

}  // namespace ugf2sgf::toolkit
