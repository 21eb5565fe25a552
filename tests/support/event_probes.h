#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace testing_support {

// Clicks the middle of `widget` with the left button as the display would:
// the press and the release are queued for the event loop, so a loop that
// holds the player's input holds them too. (QTest's clicks are delivered at
// once, past any loop.) The widget's window must be shown.
void QueueClick(QWidget* widget);

// Counts the paint events of one widget while alive.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget* widget);
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace testing_support
