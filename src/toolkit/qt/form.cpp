#include "toolkit/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QEvent>
#include <QInputEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/application.h"
#include "toolkit/qt/look.h"
#include "toolkit/qt/native.h"
#include "toolkit/qt/qt_text.h"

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

// The keys with which a desktop closes the window in front: Escape, and Ctrl+Q (Qt's Quit, which
// is Ctrl+Q on Linux desktops, named as well for platforms whose Quit is another key).
bool closesTheWindow(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier) ||
           (key.key() == Qt::Key_Q && modifiers == Qt::ControlModifier) || key.matches(QKeySequence::Quit);
}

// The local files and folders that a drag holds, UTF-8; nothing when it holds anything else.
std::optional<std::vector<std::string>> localPathsOf(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty()) {
        return std::nullopt;
    }
    std::vector<std::string> paths;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            return std::nullopt;
        }
        paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

// The user's input among Qt's events: clicks, keys and wheel turns; nothing for the rest.
std::optional<UserInput> userInputOf(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonDblClick:
        return UserInput{static_cast<std::uint32_t>(static_cast<const QInputEvent&>(event).timestamp()), true};
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return UserInput{static_cast<std::uint32_t>(static_cast<const QInputEvent&>(event).timestamp()), false};
    default:
        return std::nullopt;
    }
}

}  // namespace

TForm::TForm(TApplication& application, const FormProperties& properties)
    : application_(application),
      scale_(screenPixelsPerInch(), properties.pixelsPerInch),
      native_(std::make_unique<Native>(*this, properties))
{
    setCaption(std::string(properties.caption));
}

TForm::~TForm()
{
    // The components' widgets are children of the window: each goes before the window would
    // take it along.
    while (!components_.empty()) {
        components_.pop_back();
    }
}

void TForm::setCaption(std::string caption)
{
    caption_ = std::move(caption);
    // Qt takes "[*]" in a title as the place of a modified mark and drops it; doubled, it stays.
    QString title = qtText(caption_);
    native_->setWindowTitle(title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

void TForm::setOnDropFiles(TDropFilesEvent handler)
{
    onDropFiles_ = std::move(handler);
    native_->setAcceptDrops(static_cast<bool>(onDropFiles_));
}

void TForm::show()
{
    native_->show();
}

bool TForm::visible() const
{
    return native_->isVisible();
}

void TForm::close()
{
    native_->close();
}

void TForm::repaint()
{
    native_->repaint();
}

TForm::Native::Native(TForm& form, const FormProperties& properties) : form_(form), position_(properties.position)
{
    const DesignScale scale = form.scale();
    const ControlBounds& bounds = properties.bounds;
    move(scale(bounds.left), scale(bounds.top));
    resize(scale(bounds.width - windowsFrameWidth), scale(bounds.height - windowsFrameHeight));
    applyFont(*this, properties.font, QPalette::WindowText, scale);
    ownTextColour_ = fixedColour(properties.font);
    keepReadable(properties.font);
    // Every event of the form's widgets passes here first; the filter goes with the window.
    qApp->installEventFilter(this);
}

bool TForm::Native::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this) {
        return false;
    }
    const std::optional<UserInput> input = userInputOf(*event);
    return input && !form_.takesInput(*input);
}

void TForm::Native::addTabStop(int tabOrder, QWidget& control)
{
    tabStops_.push_back({tabOrder, &control});
}

void TForm::Native::keepReadable(const FontProperties& font)
{
    if (const std::optional<Rgb> colour = fixedColour(font)) {
        fixedTextColours_.push_back(*colour);
        chooseFaces();
    }
}

// The desktop's palette while it keeps every fixed colour readable, else the design's. The form's
// own text colour, if it fixes one, stays on either.
void TForm::Native::chooseFaces()
{
    QPalette faces = keepsContrast(QApplication::palette(this), fixedTextColours_) ? QPalette() : designPalette();
    if (ownTextColour_) {
        faces.setColor(QPalette::Active, QPalette::WindowText, qtColour(*ownTextColour_));
        faces.setColor(QPalette::Inactive, QPalette::WindowText, qtColour(*ownTextColour_));
    }
    setPalette(faces);
}

bool TForm::Native::event(QEvent* event)
{
    if (event->type() == QEvent::ApplicationPaletteChange) {
        chooseFaces();
    }
    return QWidget::event(event);
}

void TForm::Native::showEvent(QShowEvent* event)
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

void TForm::Native::closeEvent(QCloseEvent* event)
{
    if (form_.application().mainForm() == &form_) {
        // The window stays as it is; the loop ends when it takes the posted quit.
        event->ignore();
        form_.application().terminate();
        return;
    }
    QWidget::closeEvent(event);
}

// A key that the focused control leaves unused comes here.
void TForm::Native::keyPressEvent(QKeyEvent* event)
{
    if (closesTheWindow(*event)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm::Native::dragEnterEvent(QDragEnterEvent* event)
{
    if (localPathsOf(event->mimeData())) {
        event->acceptProposedAction();
    }
}

// A drop comes with no stamp: it is refused while the form is busy.
void TForm::Native::dropEvent(QDropEvent* event)
{
    if (const std::optional<std::vector<std::string>> paths = localPathsOf(event->mimeData())) {
        event->acceptProposedAction();
        form_.dropFiles(*paths, UserInput{});
    }
}

// The window with its frame is centred. Under an X11 window manager the frame is not known before
// the window is first mapped; then the client area is centred instead.
void TForm::Native::centreOnScreen()
{
    const QScreen* onScreen = screen();
    if (onScreen == nullptr) {
        return;
    }
    const QRect area = onScreen->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TForm::Native::chainTabStops()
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
