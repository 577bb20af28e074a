#pragma once

#include <QWidget>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/bounds.h"
#include "toolkit/design_scale.h"
#include "toolkit/font.h"

class QCloseEvent;
class QEvent;
class QShowEvent;

namespace ugf2sgf::toolkit {

class TApplication;

enum TPosition {
    poDesigned,      // at the description's Left and Top
    poScreenCenter,  // centred on the screen the first time it is shown
};

struct FormProperties {
    ControlBounds bounds;  // Width and Height are the outer size of a Windows window
    std::string_view caption;
    FontProperties font;
    TPosition position = poDesigned;
    int pixelsPerInch = 96;
    // The design font's text height, stored beside PixelsPerInch; scaling goes by the latter.
    int textHeight = 0;
};

// A top-level window laid out from its description, belonging to an application that outlives
// it. Closing the application's main form ends the application; the window itself stays as it is
// until then.
class TForm : public QWidget {
public:
    TForm(TApplication& application, const FormProperties& properties);

    TApplication& application() const { return application_; }

    // UTF-8, shown as the window title exactly: nothing is appended.
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);

    TPosition position() const { return position_; }

    // Design pixels to this screen's pixels.
    DesignScale scale() const { return scale_; }

    // Controls that take the keyboard focus, in the order of their TabOrder.
    void addTabStop(int tabOrder, QWidget& control);

    // A text colour that the form or one of its controls fixes. While the desktop's palette gives
    // such a colour less than leastTextContrast against its window or button face, the form and
    // its controls are drawn on the design's light faces instead. A system colour needs nothing.
    void keepReadable(const FontProperties& font);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A new application palette reaches a window here, not in changeEvent.
    bool event(QEvent* event) override;

private:
    struct TabStop {
        int tabOrder;
        QWidget* control;
    };

    void centreOnScreen();
    void chainTabStops();
    void chooseFaces();

    TApplication& application_;
    std::string caption_;
    TPosition position_;
    DesignScale scale_;
    std::vector<TabStop> tabStops_;
    std::optional<QColor> ownTextColour_;
    std::vector<QColor> fixedTextColours_;
    bool shownBefore_ = false;
};

}  // namespace ugf2sgf::toolkit
