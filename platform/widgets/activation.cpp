#include "platform/widgets/activation.h"

#include "platform/widgets/error_box.h"
#include "platform/widgets/forms.h"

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

bool ActivationTracker::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && watched == main_ && !firstShown_) {
        firstShown_ = true;
        // After the show has been handled, like the first activation of a
        // window that the message loop shows.
        QTimer::singleShot(0, this, [this] { Guarded([this] { onActivate_(); }); });
        return false;
    }
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);

    if (type == QEvent::Hide && widget == away_ && widget->isWindow()) {
        // The non-modal window went away: the table takes the focus back,
        // after the handler that hid it has finished.
        QPointer<QWidget> was = away_;
        QTimer::singleShot(0, this, [this, was] {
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
