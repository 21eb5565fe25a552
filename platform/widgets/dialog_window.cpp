#include "platform/widgets/dialog_window.h"

#include "platform/x11/centring.h"
#include "platform/x11/roll_up.h"
#include "platform/x11/window_hints.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {
namespace {

QWidget* OwnerOf(const QWidget* dialog)
{
    return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
}

class DialogWindow : public QObject {
public:
    explicit DialogWindow(QWidget* dialog) : QObject(dialog), dialog_(dialog)
    {
        dialog->installEventFilter(this);
        if (QWidget* owner = OwnerOf(dialog)) owner->installEventFilter(this);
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
};

} // namespace

void KeepDialogWindow(QWidget* dialog)
{
    KeepCentredOnScreen(dialog);
    KeepWindowManagerHints(dialog);
    RefuseRollUpWhileModal(dialog);
    new DialogWindow(dialog);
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
