#include "platform/centring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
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
                following_ = true;
                centredFor_ = FrameMargins();
                CentreOnScreen(window_);
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
        case QEvent::UpdateRequest:
            // The manager reparents the window into its frame, keeping the
            // window's own place, and reports the frame's extents, at times
            // in more than one step (the border first, the title bar later);
            // the window learns them by one of these events at the latest.
            // Each new set of extents centres the frame again; a move by the
            // player keeps the extents and is left alone.
            if (following_ && FrameMargins() != centredFor_) {
                centredFor_ = FrameMargins();
                CentreOnScreen(window_);
            }
            break;
        case QEvent::Hide:
        case QEvent::WindowStateChange: // maximised or minimised: the player's place
            following_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    // How far the frame reaches beyond the window on each side.
    QMargins FrameMargins() const
    {
        const QRect frame = window_->frameGeometry();
        const QRect client = window_->geometry();
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    }

    QWidget* window_;
    bool shown_ = false;
    bool following_ = false; // from the first showing until hidden, maximised or minimised
    QMargins centredFor_;
};

} // namespace

void KeepCentredOnScreen(QWidget* window)
{
    new CentreWhenFramed(window);
}

} // namespace platform
