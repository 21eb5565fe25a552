#include "platform/widgets/activation_retry.h"

#include "platform/widgets/error_box.h"
#include "platform/widgets/worker_thread.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace platform {

ActivationRetry::ActivationRetry(QWidget* mainWindow, std::function<bool()> busy, std::function<void()> activate)
    : main_(mainWindow), busy_(std::move(busy)), activate_(std::move(activate))
{
}

ActivationRetry::~ActivationRetry()
{
    SetPending(false);
}

void ActivationRetry::SetPending(bool pending)
{
    if (pending == pending_ || !qApp) return;
    pending_ = pending;
    if (pending)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool ActivationRetry::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType()) return false;
    const auto* widget = static_cast<QWidget*>(watched);
    const QEvent::Type type = event->type();
    const bool onMain = (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && widget->window() == main_;
    const bool dialogDismissed = type == QEvent::Hide && widget->isWindow() && widget->isModal() && !IsErrorBox(widget);
    if ((onMain || dialogDismissed) && !scheduled_) {
        scheduled_ = true;
        // Once the event has been handled, and the dialog is gone.
        QueueWhenNoWorkerCallOut(this, [this] {
            scheduled_ = false;
            if (pending_ && !QApplication::activeModalWidget() && !busy_()) Guarded([this] { activate_(); });
        });
    }
    return false;
}

} // namespace platform
