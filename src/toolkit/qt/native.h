#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <optional>
#include <vector>

#include "toolkit/button.h"
#include "toolkit/font.h"
#include "toolkit/form.h"
#include "toolkit/label.h"

class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QEvent;
class QKeyEvent;
class QShowEvent;

// The Qt widgets behind the toolkit's forms and controls. The back end and the tests of the Qt
// back end see them; the program does not.
namespace ugf2sgf::toolkit {

class TForm::Native : public QWidget {
public:
    Native(TForm& form, const FormProperties& properties);

    // Controls that take the keyboard focus, in the order of their TabOrder.
    void addTabStop(int tabOrder, QWidget& control);

    // A text colour that the form or one of its controls fixes. While the desktop's palette gives
    // such a colour less than leastTextContrast against its window or button face, the form and
    // its controls are drawn on the design's light faces instead. A system colour needs nothing.
    void keepReadable(const FontProperties& font);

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
    struct TabStop {
        int tabOrder;
        QWidget* control;
    };

    void centreOnScreen();
    void chainTabStops();
    void chooseFaces();

    TForm& form_;
    TPosition position_;
    std::vector<TabStop> tabStops_;
    std::optional<Rgb> ownTextColour_;
    std::vector<Rgb> fixedTextColours_;
    bool shownBefore_ = false;
};

class TLabel::Native : public QLabel {
public:
    using QLabel::QLabel;
};

class TButton::Native : public QPushButton {
public:
    using QPushButton::QPushButton;
};

inline QWidget& qtWidget(const TForm& form)
{
    return form.native();
}

inline QLabel& qtWidget(const TLabel& label)
{
    return label.native();
}

inline QPushButton& qtWidget(const TButton& button)
{
    return button.native();
}

}  // namespace ugf2sgf::toolkit
