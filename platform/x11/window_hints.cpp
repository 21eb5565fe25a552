/*
 * Turns Qt window flags into Motif hints and writes them to the X server whenever the watched
 * widget gets a show event; a separate query reads back whether the manager lists minimising. The
 * hints are worked out afresh at each show from the widget's current flags and size limits, so a
 * change between showings is picked up. Both directions give up quietly when there is no
 * connection or window id.
 */
#include "platform/x11/window_hints.h"

#include "platform/x11/x11_connection.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {

MotifHints MotifHintsFor(Qt::WindowFlags flags, bool resizable)
{
    using namespace mwm;
    MotifHints hints;
    hints.flags = kHintsFunctions | kHintsDecorations;
    hints.functions = kFuncMove;
    // The decorations flag is already set, so the zero left in decorations counts as a request for
    // none; moving stays allowed.
    if (flags & Qt::FramelessWindowHint) return hints; // no decorations
    hints.decorations = kDecorBorder | kDecorTitle;
    if (resizable) {
        hints.functions |= kFuncResize;
        hints.decorations |= kDecorResizeH;
    }
    if (flags & Qt::WindowSystemMenuHint) hints.decorations |= kDecorMenu;
    if (flags & Qt::WindowMinimizeButtonHint) {
        hints.functions |= kFuncMinimize;
        hints.decorations |= kDecorMinimize;
    }
    if (flags & Qt::WindowMaximizeButtonHint) {
        hints.functions |= kFuncMaximize;
        hints.decorations |= kDecorMaximize;
    }
    // Close has a function bit but no decoration bit. A fixed-size window with only the minimise
    // and close flags ends with functions 4+8+32 = 44 and decorations 2+8+32 = 42.
    if (flags & Qt::WindowCloseButtonHint) hints.functions |= kFuncClose;
    return hints;
}

namespace {

// Writes the hints at each showing: Qt writes its own when it makes the
// native window and when the flags change, both before the showing.
class WriteHintsWhenShown : public QObject {
public:
    explicit WriteHintsWhenShown(QWidget* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show) Write();
        // False lets the widget still receive the event.
        return false;
    }

private:
    void Write()
    {
        xcb_connection_t* connection = x11::Connection();
        const QWindow* handle = window_->windowHandle();
        const xcb_window_t id = x11::WindowId(handle);
        // A null handle gives id 0, so this return also guards the dereference below.
        if (!connection || !id) return;
        const bool resizable = handle->minimumSize() != handle->maximumSize();
        const MotifHints hints = MotifHintsFor(window_->windowFlags(), resizable);
        const std::uint32_t property[5] = {hints.flags, hints.functions, hints.decorations, 0, 0};
        const xcb_atom_t atom = x11::Atom(connection, "_MOTIF_WM_HINTS");
        if (atom == XCB_ATOM_NONE) return;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atom, atom, 32, 5, property);
        xcb_flush(connection);
    }

    QWidget* window_;
};

} // namespace

void KeepWindowManagerHints(QWidget* window)
{
    // The window is the filter's QObject parent and deletes it, so nothing is kept here.
    new WriteHintsWhenShown(window);
}

std::optional<bool> ManagerAllowsMinimise(const QWidget* window)
{
    xcb_connection_t* connection = x11::Connection();
    const xcb_window_t id = x11::WindowId(window->windowHandle());
    if (!connection || !id) return std::nullopt;
    const auto actions =
        x11::Property32(connection, id, x11::Atom(connection, "_NET_WM_ALLOWED_ACTIONS"), XCB_ATOM_ATOM);
    if (!actions) return std::nullopt;
    const xcb_atom_t minimise = x11::Atom(connection, "_NET_WM_ACTION_MINIMIZE");
    // An empty list gives false, unlike a missing one, which gives nullopt.
    return std::find(actions->begin(), actions->end(), minimise) != actions->end();
}

} // namespace platform
