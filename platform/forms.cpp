#include "forms.h"

#include "activation.h"
#include "exceptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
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

void TForm::BuildContents()
{
    if (contentsBuilt_) return;
    contentsBuilt_ = true;
    CreateContents();
}

void TForm::setVisible(bool visible)
{
    if (visible) BuildContents();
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

namespace {

// A standard icon of the style that is made only when first drawn: the
// style's icon decodes its pictures at once, and a dialog's buttons need
// them only when the dialog first shows.
class DeferredStandardIcon final : public QIconEngine {
public:
    explicit DeferredStandardIcon(QStyle::StandardPixmap which) : which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new DeferredStandardIcon(which_); }

private:
    const QIcon& Icon()
    {
        if (icon_.isNull()) icon_ = QApplication::style()->standardIcon(which_);
        return icon_;
    }

    QStyle::StandardPixmap which_;
    QIcon icon_;
};

// One icon for each kind, shared by every button of that kind. Kept to the
// very end (never destroyed): its pictures must not outlive the application
// in a static's destructor.
const QIcon& BitBtnIcon(TBitBtn::Kind kind)
{
    static const QIcon* const ok = new QIcon(new DeferredStandardIcon(QStyle::SP_DialogApplyButton));
    static const QIcon* const cancel = new QIcon(new DeferredStandardIcon(QStyle::SP_DialogCancelButton));
    return kind == TBitBtn::Kind::OK ? *ok : *cancel;
}

} // namespace

TBitBtn::TBitBtn(Kind kind, const QString& caption, TForm* form) : QPushButton(caption, form), kind_(kind)
{
    setIcon(BitBtnIcon(kind));
    if (kind == Kind::OK) setDefault(true);
    if (kind == Kind::Cancel) form->SetCancelButton(this);
    // Connected first, so it runs before any handler bound to the click.
    connect(this, &QPushButton::clicked, form, [this, form] { form->SetModalResult(ButtonModalResult()); });
}

} // namespace platform
