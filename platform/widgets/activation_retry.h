#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace platform {

// After an activation that another program's lock ended, the next click or
// key on the main window and the next dialog the player dismisses try the
// activation again, as the next activation would: a start under a lock
// would otherwise never load the stored values, since only a window shown
// without being modal brings the next activation. The error boxes do not
// count, so that a lock that stays is said once for each thing the player
// does, not again at every box. Several events of one action try once, after
// the event has been handled and the dialog is gone; nothing is tried while
// a modal window is up or `busy` says the main window cannot take it.
class ActivationRetry final : public QObject {
public:
    ActivationRetry(QWidget* mainWindow, std::function<bool()> busy, std::function<void()> activate);
    ~ActivationRetry() override;

    bool Pending() const { return pending_; }
    void SetPending(bool pending);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* main_;
    std::function<bool()> busy_;
    std::function<void()> activate_;
    bool pending_ = false;
    bool scheduled_ = false;
};

} // namespace platform
