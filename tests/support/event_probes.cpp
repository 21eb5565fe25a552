#include "tests/support/event_probes.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace testing_support {

void QueueClick(QWidget* widget)
{
    QWidget* window = widget->window();
    QWindow* handle = window->windowHandle();
    const QPoint middle = widget->rect().center();
    const QPointF local = widget->mapTo(window, middle);
    const QPointF global = widget->mapToGlobal(middle);
    using Queued = QWindowSystemInterface::AsynchronousDelivery;
    QWindowSystemInterface::handleMouseEvent<Queued>(handle, local, global, Qt::LeftButton, Qt::LeftButton,
                                                     QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<Queued>(handle, local, global, Qt::NoButton, Qt::LeftButton,
                                                     QEvent::MouseButtonRelease);
}

PaintCounter::PaintCounter(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint) ++count;
    return false;
}

} // namespace testing_support
