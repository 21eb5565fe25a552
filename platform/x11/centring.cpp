#include "platform/x11/centring.h"

#include "platform/x11/frame_extents.h"
#include "platform/x11/x11_connection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace platform {
namespace {

// Centres a window's frame on its screen's available area, from the first
// showing until the window is hidden, maximised or minimised (before it is
// first framed, only the program's hiding counts): once at the showing, and again each time the window manager gives
// the frame other extents (it may add the border first and the title bar later) or the window another size (a manager
// may first frame the window at the size it was made with, before the size it is shown at). A move by the player keeps
// both and is left alone.
class CentreWhenFramed : public QObject {
public:
    CentreWhenFramed(QWidget* window, FrameExtentsSourceMaker source)
        : QObject(window), window_(window), makeSource_(std::move(source))
    {
        if (!makeSource_)
            makeSource_ = [](QWindow* handle, std::function<void()> changed) {
                return std::make_unique<FrameExtentsWatch>(handle, std::move(changed));
            };
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (!shown_) {
                shown_ = true;
                // The manager's word on the frame arrives as a property of
                // the window; look again at each change, once Qt is done
                // with the event that brought it.
                watch_ =
                    makeSource_(window_->windowHandle(), [this] { QTimer::singleShot(0, this, [this] { Follow(); }); });
                watch_->Request();
                CentreFor(Extents());
            }
            break;
        case QEvent::Resize:
            Follow();
            break;
        case QEvent::Move:
        case QEvent::WindowActivate:
            // Where the manager announces nothing, Qt learns the frame when
            // the window is configured, by one of these at the latest. A
            // manager that announces extents is heard through the watch,
            // with no need to ask the X server at each move of a drag.
            if (!managerAnnounces_) Follow();
            break;
        case QEvent::Hide:
            // A spontaneous hide is the window minimised, which before the
            // first frame is the manager's mapping, not the player.
            if (framed_ || !event->spontaneous()) watch_.reset(); // followed no longer
            break;
        case QEvent::WindowStateChange: // maximised or minimised: the player's place
            if (framed_) watch_.reset();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Follow()
    {
        if (!watch_) return;
        const QMargins extents = Extents();
        if (extents != centredFor_ || window_->size() != centredSize_) CentreFor(extents);
    }

    // How far the frame reaches beyond the window on each side: as the
    // manager announces it, else as Qt last learned it.
    QMargins Extents()
    {
        if (const auto announced = watch_->Announced()) {
            managerAnnounces_ = true;
            return *announced;
        }
        const QWindow* handle = window_->windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    }

    void CentreFor(const QMargins& extents)
    {
        if (!extents.isNull()) framed_ = true;
        centredFor_ = extents;
        centredSize_ = window_->size();
        const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        QRect frame = QRect(QPoint(), window_->size()).marginsAdded(extents);
        frame.moveCenter(screen->availableGeometry().center());
        const QPoint client = frame.topLeft() + QPoint(extents.left(), extents.top());
        // QWidget::move takes the frame's corner and adds the extents Qt
        // knows of, which may be older than these: hand it the window's
        // place less exactly that.
        window_->move(client - (window_->geometry().topLeft() - window_->pos()));
    }

    QWidget* window_;
    FrameExtentsSourceMaker makeSource_;
    // From the first showing until the window is hidden, maximised or
    // minimised; it answers nothing outside X11.
    std::unique_ptr<FrameExtentsSource> watch_;
    bool shown_ = false;
    bool framed_ = false; // the frame has had extents
    bool managerAnnounces_ = false;
    QMargins centredFor_;
    QSize centredSize_;
};

} // namespace

void KeepCentredOnScreen(QWidget* window, FrameExtentsSourceMaker source)
{
    new CentreWhenFramed(window, std::move(source));
}

QPoint ClientPosition(const QWidget* window)
{
    xcb_connection_t* connection = x11::Connection();
    const QWindow* handle = window->windowHandle();
    const xcb_window_t id = x11::WindowId(handle);
    if (!connection || !id) return window->geometry().topLeft();
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (!screens.rem) return window->geometry().topLeft();
    const auto cookie = xcb_translate_coordinates(connection, id, screens.data->root, 0, 0);
    const x11::ReplyPtr<xcb_translate_coordinates_reply_t> reply(
        xcb_translate_coordinates_reply(connection, cookie, nullptr));
    if (!reply) return window->geometry().topLeft();
    const qreal ratio = handle->devicePixelRatio();
    return QPoint(qRound(reply->dst_x / ratio), qRound(reply->dst_y / ratio));
}

} // namespace platform
