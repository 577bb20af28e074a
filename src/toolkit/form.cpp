#include "toolkit/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QString>

#include <algorithm>

#include "toolkit/application.h"
#include "toolkit/qt_text.h"
#include "toolkit/readable_faces.h"

namespace ugf2sgf::toolkit {
namespace {

// A description's Width and Height are the outer size of a sizeable Windows window, whose
// frame takes 8 pixels across and 34 down (borders and caption). Here the window manager draws
// its own frame around the client area, so the client area keeps the designed room.
constexpr int windowsFrameWidth = 8;
constexpr int windowsFrameHeight = 34;

int screenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInch() + 0.5) : 0;
}

}  // namespace

TForm::TForm(TApplication& application, const FormProperties& properties)
    : application_(application),
      position_(properties.position),
      scale_(screenPixelsPerInch(), properties.pixelsPerInch)
{
    const ControlBounds& bounds = properties.bounds;
    move(scale_(bounds.left), scale_(bounds.top));
    resize(scale_(bounds.width - windowsFrameWidth), scale_(bounds.height - windowsFrameHeight));
    applyFont(*this, properties.font, QPalette::WindowText, scale_);
    ownTextColour_ = fixedColour(properties.font);
    keepReadable(properties.font);
    setCaption(std::string(properties.caption));
}

void TForm::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    // Qt takes "[*]" in a title as the place of a modified mark and drops it; doubled, it stays.
    QString title = qtText(caption_);
    setWindowTitle(title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void TForm::addTabStop(int tabOrder, QWidget& control)
{
    tabStops_.push_back({tabOrder, &control});
}

void TForm::keepReadable(const FontProperties& font)
{
    if (const std::optional<QColor> colour = fixedColour(font)) {
        fixedTextColours_.push_back(*colour);
        chooseFaces();
    }
}

// The desktop's palette while it keeps every fixed colour readable, else the design's. The form's
// own text colour, if it fixes one, stays on either.
void TForm::chooseFaces()
{
    QPalette faces = keepsContrast(QApplication::palette(this), fixedTextColours_) ? QPalette() : designPalette();
    if (ownTextColour_) {
        faces.setColor(QPalette::Active, QPalette::WindowText, *ownTextColour_);
        faces.setColor(QPalette::Inactive, QPalette::WindowText, *ownTextColour_);
    }
    setPalette(faces);
}

bool TForm::event(QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange) {
        chooseFaces();
    }
    return QWidget::event(event);
}

void TForm::showEvent(QShowEvent* event)
{
    if (!shownBefore_ && !event->spontaneous()) {
        shownBefore_ = true;
        chainTabStops();
        if (position_ == poScreenCenter) {
            centreOnScreen();
        }
    }
    QWidget::showEvent(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (application_.mainForm() == this) {
        // The window stays as it is; the loop ends when it takes the posted quit.
        event->ignore();
        application_.terminate();
        return;
    }
    QWidget::closeEvent(event);
}

// The window with its frame is centred. Under an X11 window manager the frame is not known before
// the window is first mapped; then the client area is centred instead.
void TForm::centreOnScreen()
{
    const QScreen* onScreen = screen();
    if (onScreen == nullptr) {
        return;
    }
    const QRect area = onScreen->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TForm::chainTabStops()
{
    std::stable_sort(tabStops_.begin(), tabStops_.end(),
                     [](const TabStop& a, const TabStop& b) { return a.tabOrder < b.tabOrder; });
    for (std::size_t i = 1; i < tabStops_.size(); ++i) {
        QWidget::setTabOrder(tabStops_[i - 1].control, tabStops_[i].control);
    }
    if (!tabStops_.empty()) {
        tabStops_.front().control->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace ugf2sgf::toolkit
