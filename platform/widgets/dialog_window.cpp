#include "platform/widgets/dialog_window.h"

#include "platform/x11/centring.h"
#include "platform/x11/roll_up.h"
#include "platform/x11/window_hints.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

namespace platform {
namespace {

QWidget* OwnerOf(const QWidget* dialog)
{
    return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

class DialogWindow : public QObject {
public:
    DialogWindow(QWidget* dialog, std::function<void()> showAgain)
        : QObject(dialog), dialog_(dialog), showAgain_(std::move(showAgain))
    {
        dialog->installEventFilter(this);
        if (QWidget* owner = OwnerOf(dialog)) owner->installEventFilter(this);
        // A Wayland compositor minimises a window without a word to it, and
        // gives the focus to the table, which the modal dialog blocks: the
        // dialog asks to be shown and focused again, which brings it back.
        if (OnNativeWayland()) connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &DialogWindow::FocusMoved);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == dialog_) {
            // Looked at once the window system's events of the moment are
            // handled: the owner's minimising may come in the same burst.
            if (type == QEvent::WindowStateChange && dialog_->isMinimized() && dialog_->isVisible())
                Later([this] { RefuseMinimise(); });
            // The program's hiding of a modal dialog: the table it leaves
            // behind is not left minimised.
            if (type == QEvent::Hide && !event->spontaneous() && dialog_->isModal()) RestoreOwnerIfMinimised();
        } else if (type == QEvent::WindowStateChange && watched == OwnerOf(dialog_)) {
            Later([this] { OwnerStateChanged(); });
        }
        return false;
    }

private:
    template <class F> void Later(F&& f) { QTimer::singleShot(0, this, std::forward<F>(f)); }

    void RefuseMinimise()
    {
        if (!dialog_->isVisible() || !dialog_->isMinimized()) return;
        // A manager that does not offer to minimise the dialog (it honours
        // the hints) minimised it only with its owner. One that offers it
        // may have been asked for the dialog alone, and cannot be told apart
        // from the owner's minimising where it takes the whole family down
        // together.
        const QWidget* owner = OwnerOf(dialog_);
        if (owner && owner->isMinimized() && ManagerAllowsMinimise(dialog_) == false) return;
        Restore(dialog_);
    }

    void OwnerStateChanged()
    {
        const QWidget* owner = OwnerOf(dialog_);
        if (!owner || !dialog_->isVisible()) return;
        // The table back: so is a dialog that went down with it.
        if (!owner->isMinimized() && dialog_->isMinimized()) Restore(dialog_);
        // The table down alone while the dialog is modal and up: the table
        // comes back, with the dialog in front.
        if (owner->isMinimized() && !dialog_->isMinimized() && dialog_->isModal()) {
            RestoreOwnerIfMinimised();
            dialog_->raise();
            dialog_->activateWindow();
        }
    }

    void FocusMoved(QWindow* focus)
    {
        const QWidget* owner = OwnerOf(dialog_);
        if (!focus || !owner || focus != owner->windowHandle()) return;
        if (!dialog_->isVisible() || QApplication::activeModalWidget() != dialog_) return;
        Later([this] {
            // Shown anew, the dialog is a new window to the compositor; a
            // request for the focus alone brings back no minimised window.
            if (showAgain_) showAgain_();
            Restore(dialog_);
        });
    }

    void RestoreOwnerIfMinimised()
    {
        if (QWidget* owner = OwnerOf(dialog_); owner && owner->isMinimized()) Restore(owner);
    }

    static void Restore(QWidget* window)
    {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }

    QWidget* dialog_;
    std::function<void()> showAgain_;
};

} // namespace

void KeepDialogWindow(QWidget* dialog, std::function<void()> showAgain)
{
    KeepCentredOnScreen(dialog);
    KeepWindowManagerHints(dialog);
    RefuseRollUpWhileModal(dialog);
    new DialogWindow(dialog, std::move(showAgain));
}

void KeepBoxWindow(QDialog* box)
{
    KeepDialogWindow(box, [box] { ShowBoxAgain(box); });
}

int ExecBox(QDialog* box)
{
    box->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(box, &QDialog::finished, &loop, &QEventLoop::quit);
    box->show();
    // An answer while showing (hidden again already) would leave the loop
    // nothing to end it.
    if (box->isVisible()) loop.exec(QEventLoop::DialogExec);
    return box->result();
}

void ShowBoxAgain(QDialog* box)
{
    if (!box->isVisible()) return;
    // A dialog shown gives its focus control a focus-in that puts an edit's
    // cursor at the end: the prompt's cursor and selection are put back.
    auto* edit = qobject_cast<QLineEdit*>(box->focusWidget());
    const int cursor = edit ? edit->cursorPosition() : 0;
    const int start = edit ? edit->selectionStart() : -1;
    const int length = edit ? edit->selectionLength() : 0;
    box->hide();
    box->show();
    if (!edit) return;
    if (start >= 0 && length > 0)
        edit->setSelection(cursor == start ? start + length : start, cursor == start ? -length : length);
    else
        edit->setCursorPosition(cursor);
}

QWidget* BoxOwner()
{
    if (QWidget* active = QApplication::activeWindow()) return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && qobject_cast<QMainWindow*>(window)) return window;
    return nullptr;
}

bool OnNativeWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform
