#include "forms.h"

#include "activation.h"
#include "exceptions.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace platform {

TForm::TForm(QWidget* parent) : QDialog(parent)
{
    // A single fixed border and no title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
}

int TForm::ShowModal()
{
    if (isVisible()) throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal"));
    modalResult_ = mrNone;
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
    if (!IsModalShowing()) setWindowModality(Qt::NonModal);
    show();
    raise();
    activateWindow();
    if (!IsModalShowing()) ActivationTracker::NonModalWindowShown(this);
}

void TForm::Hide()
{
    hide();
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (loop_ && result != mrNone) loop_->quit();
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
    // Closing a dialog only hides it; in a modal showing it gives mrCancel.
    event->ignore();
    if (IsModalShowing()) SetModalResult(mrCancel);
    hide();
}

void TForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (loop_) loop_->quit();
}

void TForm::showEvent(QShowEvent* event)
{
    if (!centred_) {
        CentreOnScreen();
        centred_ = true;
    }
    QDialog::showEvent(event);
}

void TForm::CentreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

TBitBtn::TBitBtn(Kind kind, const QString& caption, TForm* form) : QPushButton(caption, form), kind_(kind)
{
    setIcon(style()->standardIcon(kind == Kind::OK ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton));
    if (kind == Kind::OK) setDefault(true);
    if (kind == Kind::Cancel) form->SetCancelButton(this);
    // Connected first, so it runs before any handler bound to the click.
    connect(this, &QPushButton::clicked, form, [this, form] { form->SetModalResult(ButtonModalResult()); });
}

} // namespace platform
