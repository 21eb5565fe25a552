/*
 * Polls for the active modal window and queues its plan's steps one by one, each through a
 * zero-delay timer, with stepPending_ holding back further polls until the queued step starts.
 */
#include "modal_answerer.h"

#include <QApplication>

#include <algorithm>

namespace hardening {

ModalAnswerer::ModalAnswerer(Planner planner) : planner_(std::move(planner))
{
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start();
}

ModalAnswerer::~ModalAnswerer() = default;

ModalAnswerer::Plan& ModalAnswerer::PlanFor(QWidget* modal)
{
    // A plan ends with its modal's showing: a hidden or deleted modal's plan
    // is dropped, so the next showing gets a new one.
    plans_.erase(std::remove_if(plans_.begin(), plans_.end(),
                                [](const Plan& plan) { return !plan.modal || !plan.modal->isVisible(); }),
                 plans_.end());
    for (Plan& plan : plans_)
        if (plan.modal == modal) return plan;
    seen_.append(modal->objectName());
    plans_.push_back(Plan{modal, planner_(modal, 0), 0});
    return plans_.back();
}

void ModalAnswerer::Poll()
{
    if (stepPending_) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    Plan& plan = PlanFor(modal);
    // The first plan was asked for with 0, so this passes 1, then 2; an empty answer is asked for
    // again at the next poll.
    if (plan.steps.empty()) plan.steps = planner_(modal, ++plan.replans);
    if (plan.steps.empty()) return;
    Step step = std::move(plan.steps.front());
    plan.steps.pop_front();
    stepPending_ = true;
    QTimer::singleShot(0, this, [this, step = std::move(step), target = QPointer<QWidget>(modal)] {
        // Cleared before the step runs, since a step that opens a modal may not return until that
        // modal is answered.
        stepPending_ = false;
        if (target && target->isVisible()) step();
    });
}

} // namespace hardening
