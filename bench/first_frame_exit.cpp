// Built only into the benchmark copies of the window programs, never into ugf2sgf itself: the
// program ends as soon as its first window has been painted, so that a benchmark can time a
// window program from its start to its first frame as one whole process.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

namespace {

class FirstFrameExit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            painted_ = true;
            // Queued: the frame is painted and sent to the display before the loop gets here.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    bool painted_ = false;
};

void exitAfterFirstFrame()
{
    qApp->installEventFilter(new FirstFrameExit(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(exitAfterFirstFrame)
