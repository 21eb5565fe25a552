#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace platform {

// Decides when the main window counts as activated: once its first frame has
// been drawn, and when the focus comes back to it from a program window that
// was shown without being modal (that window hidden, or the table clicked).
// Closing a modal dialog or box never counts. Qt cannot tell these apart by
// itself: under offscreen no window is active after a modal closes, and
// under X11 without a window manager the main window is not even active
// after show(). The first activation waits for the first frame so that what
// it does (reading or making the store, with its syncs to the disk) never
// holds back the window's first appearance; a click or key that reaches the
// window before that frame runs it first.
class ActivationTracker : public QObject {
    Q_OBJECT

public:
    ActivationTracker(QWidget* mainWindow, std::function<void()> onActivate);
    ~ActivationTracker() override;

    // Called by TForm::Show: the focus has gone to a non-modal window.
    static void NonModalWindowShown(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FocusLeftFor(QWidget* window);
    void FocusBack();
    void FirstActivation();
    bool FirstActivationDue() const { return first_ == First::AwaitingFrame || first_ == First::FrameQueued; }

    QWidget* main_ = nullptr;
    std::function<void()> onActivate_;
    QPointer<QWidget> away_;
    // The first activation: before the first show, waiting for the first
    // frame, queued behind it, run.
    enum class First { NotShown, AwaitingFrame, FrameQueued, Done };
    First first_ = First::NotShown;
};

} // namespace platform
