#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

namespace testing_support {

// Answers every modal window that opens while it is alive, one step at a
// time. A planner gives the steps for each modal when it first shows (and
// again if the modal outlives its plan). Each step runs queued from the event
// loop, never inside the polling timer's slot, so a step that opens another
// modal (Clear and its question) leaves the polling free to answer that one.
class ModalAnswerer : public QObject {
public:
    using Step = std::function<void()>;
    // `replans` counts how often this modal outlived its plan before.
    using Planner = std::function<std::deque<Step>(QWidget* modal, int replans)>;

    explicit ModalAnswerer(Planner planner);
    ~ModalAnswerer() override;
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;

    // The modals seen, by object name, in the order they showed.
    const QStringList& Seen() const { return seen_; }
    // Answers nothing more from now on.
    void Stop() { timer_.stop(); }

private:
    struct Plan {
        QPointer<QWidget> modal;
        std::deque<Step> steps;
        int replans = 0;
    };

    void Poll();
    Plan& PlanFor(QWidget* modal);

    Planner planner_;
    QTimer timer_;
    std::vector<Plan> plans_;
    bool stepPending_ = false;
    QStringList seen_;
};

// A plan that types `name` into the name prompt and presses its OK, and
// closes any other modal window.
ModalAnswerer::Planner EnterNameInPrompt(QString name);

// Runs `answer` on the next modal window (dialog, message or input box) that
// opens, from inside its nested loop; a ModalAnswerer with a plan of one
// step that goes once it has answered. Gives up after `timeoutMs`.
void AnswerNextModal(std::function<void(QWidget* modal)> answer, int timeoutMs = 5000);

// Answers the next modal by clicking its button with that object name or text.
void ClickInNextModal(const QString& buttonNameOrText, int timeoutMs = 5000);

// Collects every error box text while alive, instead of showing the boxes.
class ErrorBoxRecorder {
public:
    ErrorBoxRecorder();
    ~ErrorBoxRecorder();
    QStringList texts;
};

} // namespace testing_support
