#include "platform/widgets/activation.h"

#include "platform/widgets/error_box.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/worker_thread.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace platform {
namespace {
ActivationTracker* current = nullptr;
}

ActivationTracker::ActivationTracker(QWidget* mainWindow, std::function<void()> onActivate)
    : QObject(mainWindow), main_(mainWindow), onActivate_(std::move(onActivate))
{
    current = this;
    qApp->installEventFilter(this);
}

ActivationTracker::~ActivationTracker()
{
    if (current == this) current = nullptr;
}

void ActivationTracker::NonModalWindowShown(QWidget* window)
{
    if (current) current->FocusLeftFor(window);
}

void ActivationTracker::FocusLeftFor(QWidget* window)
{
    away_ = window;
}

void ActivationTracker::FocusBack()
{
    away_ = nullptr;
    Guarded([this] { onActivate_(); });
}

void ActivationTracker::FirstActivation()
{
    if (!FirstActivationDue()) return;
    first_ = First::Done;
    Guarded([this] { onActivate_(); });
}

bool ActivationTracker::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && watched == main_ && first_ == First::NotShown) {
        first_ = First::AwaitingFrame;
        return false;
    }
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (FirstActivationDue() && widget->window() == main_) {
        if (type == QEvent::Paint && first_ == First::AwaitingFrame) {
            // The window and its children paint in one pass; a queued call
            // runs once that pass and its flush to the screen are over.
            first_ = First::FrameQueued;
            QMetaObject::invokeMethod(this, &ActivationTracker::FirstActivation, Qt::QueuedConnection);
        } else if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
            // Input before that (a window never exposed, or a click that
            // came with the first frame): the activation runs first.
            FirstActivation();
        }
    }

    if (type == QEvent::Hide && widget == away_ && widget->isWindow()) {
        // The non-modal window went away: the table takes the focus back,
        // after the handler that hid it has finished.
        QPointer<QWidget> was = away_;
        QueueWhenNoWorkerCallOut(this, [this, was] {
            if (away_ == was && was && !was->isVisible() && !QApplication::activeModalWidget()) FocusBack();
        });
        return false;
    }

    const bool takesFocus =
        type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::WindowActivate;
    if (!takesFocus || QApplication::activeModalWidget()) return false;
    QWidget* window = widget->window();
    if (window == main_) {
        if (away_) FocusBack();
    } else if (auto* form = qobject_cast<TForm*>(window); form && form->isVisible() && !form->IsModalShowing()) {
        FocusLeftFor(form);
    }
    return false;
}

} // namespace platform
