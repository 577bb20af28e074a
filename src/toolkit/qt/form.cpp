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

#include <cstdint>
#include <memory>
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

int screenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInch() + 0.5) : 0;
}

std::unique_ptr<TForm::Window> makeFormWindow(TForm& form, const FormProperties& properties)
{
    return std::make_unique<TForm::Native>(form, properties);
}

TForm::Native::Native(TForm& form, const FormProperties& properties) : form_(form)
{
    const DesignScale scale = form.scale();
    const ControlBounds& bounds = properties.bounds;
    move(scale(bounds.left), scale(bounds.top));
    resize(scale(bounds.width - windowsFrameWidth), scale(bounds.height - windowsFrameHeight));
    applyFont(*this, properties.font, QPalette::WindowText, scale);
    ownTextColour_ = fixedColour(properties.font);
    // Every event of the form's widgets passes here first; the filter goes with the window.
    qApp->installEventFilter(this);
}

void TForm::Native::setTitle(std::string_view title)
{
    // Qt takes "[*]" in a title as the place of a modified mark and drops it; doubled, it stays.
    QString shown = qtText(title);
    setWindowTitle(shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

bool TForm::Native::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this) {
        return false;
    }
    const std::optional<UserInput> input = userInputOf(*event);
    return input && !form_.takesInput(*input);
}

void TForm::Native::chooseFaces()
{
    const QPalette desktop = QApplication::palette(this);
    const bool readable = form_.readableOn({rgbOf(desktop.color(QPalette::Active, QPalette::Window)),
                                            rgbOf(desktop.color(QPalette::Active, QPalette::Button))});
    QPalette faces = readable ? QPalette() : designPalette();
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
    if (!event->spontaneous()) {
        form_.showing();
    }
    QWidget::showEvent(event);
}

void TForm::Native::closeEvent(QCloseEvent* event)
{
    if (!form_.closing()) {
        event->ignore();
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

void TForm::Native::centre()
{
    const QScreen* onScreen = screen();
    if (onScreen == nullptr) {
        return;
    }
    const QRect area = onScreen->availableGeometry();
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
}

void TForm::Native::chainTabStops(std::span<TButton* const> buttons)
{
    for (std::size_t i = 1; i < buttons.size(); ++i) {
        QWidget::setTabOrder(&qtWidget(*buttons[i - 1]), &qtWidget(*buttons[i]));
    }
    if (!buttons.empty()) {
        qtWidget(*buttons.front()).setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace ugf2sgf::toolkit
