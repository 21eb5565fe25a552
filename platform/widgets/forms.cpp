#include "platform/widgets/forms.h"

#include "platform/exceptions.h"
#include "platform/widgets/activation.h"
#include "platform/widgets/deferred_icon.h"
#include "platform/widgets/dialog_window.h"
#include "platform/x11/centring.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QStyle>

namespace platform {

namespace {

// A single fixed border and no title-bar buttons. A modal showing is a
// dialog of its owner, which the window manager keeps above the owner; a
// non-modal one is a window of its own, so a click on the owner brings the
// owner to the front.
Qt::WindowFlags FormFlags(bool modal)
{
    return (modal ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

// The first control after the window in its focus chain that takes the
// focus from the keyboard.
QWidget* FirstInFocusChain(QWidget* window)
{
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() != window || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (!w->isEnabled() || !w->isVisibleTo(window) || w->focusProxy()) continue;
        return w;
    }
    return nullptr;
}

} // namespace

TForm::TForm(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(FormFlags(true));
    setModal(false);
    KeepDialogWindow(this, [this] { ShowAgain(); });
}

void TForm::PrepareShowing(bool modal)
{
    // Only while hidden: changing the kind makes the native window anew.
    if (isVisible()) return;
    // The controls first, so that the first showing too finds the button to
    // give the focus to.
    BuildContents();
    if (windowFlags() != FormFlags(modal)) setWindowFlags(FormFlags(modal));
    // A later showing keeps the place the window had. Qt may not: a manager
    // may put a withdrawn window where its frame stood (mutter does), and
    // a window of another kind is placed by its frame's corner before it
    // has a frame, either of which lifts it by its title bar.
    if (hiddenAt_ && testAttribute(Qt::WA_Moved)) setGeometry(QRect(*hiddenAt_, size()));
    // A window hidden while minimised would be mapped minimised again.
    if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
    // A click in an earlier showing (on "Clear", say) leaves neither the
    // focus nor the default there. The default button comes first in tab
    // order in every dialog that has one; Qt's focus chain is a circle and
    // cannot say which control is first.
    QWidget* first = defaultButton_ ? defaultButton_ : FirstInFocusChain(this);
    if (defaultButton_) defaultButton_->setDefault(true);
    if (first) first->setFocus(Qt::OtherFocusReason);
}

int TForm::ShowModal()
{
    if (isVisible()) throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    modalResult_ = mrNone;
    PrepareShowing(true);
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    loop_ = &loop;
    show();
    raise();
    activateWindow();
    if (modalResult_ == mrNone && isVisible()) loop.exec(QEventLoop::DialogExec);
    loop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    const int result = modalResult_ == mrNone ? mrCancel : modalResult_;
    modalResult_ = mrNone;
    return result;
}

void TForm::Show()
{
    if (!IsModalShowing()) {
        PrepareShowing(false);
        setWindowModality(Qt::NonModal);
    }
    show();
    raise();
    activateWindow();
    if (!IsModalShowing()) ActivationTracker::NonModalWindowShown(this);
}

void TForm::Hide()
{
    hide();
}

void TForm::ShowAgain()
{
    if (!isVisible()) return;
    showingAgain_ = true;
    hide();
    show();
    showingAgain_ = false;
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (loop_ && result != mrNone) loop_->quit();
}

void TForm::BuildContents()
{
    if (contentsBuilt_) return;
    contentsBuilt_ = true;
    CreateContents();
}

void TForm::setVisible(bool visible)
{
    if (visible) BuildContents();
    // While still mapped: a manager may put a withdrawn window elsewhere.
    if (!visible && isVisible()) hiddenAt_ = ClientPosition(this);
    QDialog::setVisible(visible);
}

void TForm::SetClientSize(int width, int height)
{
    setFixedSize(width, height);
}

void TForm::reject()
{
    // Esc presses the cancel button, if the dialog has one.
    if (cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible()) cancelButton_->click();
}

void TForm::closeEvent(QCloseEvent* event)
{
    event->ignore();
    // The dialogs have no close box: a close request of the window manager
    // (its menu, Alt+F4) is refused, as Esc is where there is no cancel
    // button. Under native Wayland the compositor's close comes as the
    // program's own would (Qt's plugin closes the window), and the game
    // never closes a dialog so. Closing from the program only hides the
    // dialog; in a modal showing it gives mrCancel.
    if (event->spontaneous() || OnNativeWayland()) return;
    if (IsModalShowing()) SetModalResult(mrCancel);
    hide();
}

void TForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide is the window minimised (the dialog stays shown,
    // see RefuseMinimise); only the program's own hide ends a modal showing.
    if (loop_ && !event->spontaneous() && !showingAgain_) loop_->quit();
}

namespace {

// One icon for each kind, shared by every button of that kind. Kept to the
// very end (never destroyed): its pictures must not outlive the application
// in a static's destructor.
const QIcon& BitBtnIcon(TBitBtn::Kind kind)
{
    static const QIcon* const ok = new QIcon(DeferredStandardIcon(QStyle::SP_DialogApplyButton));
    static const QIcon* const cancel = new QIcon(DeferredStandardIcon(QStyle::SP_DialogCancelButton));
    return kind == TBitBtn::Kind::OK ? *ok : *cancel;
}

} // namespace

TBitBtn::TBitBtn(Kind kind, const QString& caption, TForm* form) : QPushButton(caption, form), kind_(kind)
{
    setIcon(BitBtnIcon(kind));
    if (kind == Kind::OK) {
        setDefault(true);
        form->SetDefaultButton(this);
    }
    if (kind == Kind::Cancel) form->SetCancelButton(this);
    // Connected first, so it runs before any handler bound to the click.
    connect(this, &QPushButton::clicked, form, [this, form] { form->SetModalResult(ButtonModalResult()); });
}

} // namespace platform
