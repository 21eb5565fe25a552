#include "platform/centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {
namespace {

// Moves a window so that the centre of its frame is the centre of its
// screen's available area. Before the window manager has framed the window,
// its frame is taken to be the window itself.
void CentreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
}

class CentreWhenFramed : public QObject {
public:
    explicit CentreWhenFramed(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (!shown_) {
                shown_ = true;
                waitingForFrame_ = true;
                CentreOnScreen(window_);
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::UpdateRequest:
            // The manager reparents the window into its frame, keeping the
            // window's own place, and reports the frame's extents; the
            // window learns them by one of these events at the latest.
            if (waitingForFrame_ && window_->frameGeometry() != window_->geometry()) {
                waitingForFrame_ = false;
                CentreOnScreen(window_);
            }
            break;
        case QEvent::Hide:
            waitingForFrame_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* window_;
    bool shown_ = false;
    bool waitingForFrame_ = false;
};

} // namespace

void KeepCentredOnScreen(QWidget* window)
{
    new CentreWhenFramed(window);
}

} // namespace platform
