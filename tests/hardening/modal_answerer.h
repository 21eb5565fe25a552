#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

namespace hardening {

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

} // namespace hardening
