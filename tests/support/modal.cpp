#include "tests/support/modal.h"

#include "platform/widgets/error_box.h"
#include "platform/widgets/worker_thread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <memory>

namespace testing_support {

ModalAnswerer::ModalAnswerer(Planner planner) : planner_(std::move(planner))
{
    timer_.setInterval(1);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
    timer_.start();
}

ModalAnswerer::~ModalAnswerer() = default;

// The reference points into plans_ and holds until the next call, which may erase or add plans.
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
    // The player's input waits while the store answers a call, and so do
    // the answers that stand for it.
    if (stepPending_ || platform::WorkerCallOut()) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    Plan& plan = PlanFor(modal);
    if (plan.steps.empty()) plan.steps = planner_(modal, ++plan.replans);
    if (plan.steps.empty()) return;
    Step step = std::move(plan.steps.front());
    plan.steps.pop_front();
    stepPending_ = true;
    QTimer::singleShot(0, this, [this, step = std::move(step), target = QPointer<QWidget>(modal)] {
        platform::WhenNoWorkerCallOut(this, [this, step, target] {
            stepPending_ = false;
            if (target && target->isVisible()) step();
        });
    });
}

void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs)
{
    // The answerer owns itself: it goes after its one answer, or when the
    // time is up. The plan reaches it through `self`, set once it exists.
    auto self = std::make_shared<QPointer<ModalAnswerer>>();
    auto* answerer = new ModalAnswerer([self, answer](QWidget* modal, int replans) -> std::deque<ModalAnswerer::Step> {
        // Keeps a modal that stays open after its answer from being answered twice.
        if (replans > 0) return {};
        return {[self, answer, modal] {
            QPointer<ModalAnswerer> done = *self;
            // Stopped first, so a modal opened by the answer itself is left alone.
            if (done) done->Stop();
            answer(modal);
            // Checked again, since the timeout may have deleted the answerer while the answer ran.
            if (done) done->deleteLater();
        }};
    });
    *self = answerer;
    answerer->setParent(qApp);
    QTimer::singleShot(timeoutMs, answerer, [answerer] { answerer->deleteLater(); });
}

void ClickInNextModal(const QString& buttonNameOrText, int timeoutMs)
{
    AnswerNextModal(
        [buttonNameOrText](QWidget* modal) {
            for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
                if (button->objectName() == buttonNameOrText || button->text() == buttonNameOrText) {
                    button->click();
                    return;
                }
            }
        },
        timeoutMs);
}

ErrorBoxRecorder::ErrorBoxRecorder()
{
    platform::SetErrorBoxHook([this](const QString& text) { texts.append(text); });
}

ErrorBoxRecorder::~ErrorBoxRecorder()
{
    // The hook holds this object's address, so it must not outlive it.
    platform::SetErrorBoxHook(nullptr);
}

ModalAnswerer::Planner EnterNameInPrompt(QString name)
{
    return [name](QWidget* modal, int) -> std::deque<ModalAnswerer::Step> {
        auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("Edit"));
        auto* ok = modal->findChild<QAbstractButton*>(QStringLiteral("OK"));
        if (!edit || !ok) return {[modal] { modal->close(); }};
        return {[edit, ok, name] {
            edit->setText(name);
            ok->click();
        }};
    };
}

} // namespace testing_support
