#include "modal.h"

#include "error_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace testing_support {

void AnswerNextModal(std::function<void(QWidget*)> answer, int timeoutMs)
{
    auto* timer = new QTimer(qApp);
    auto* clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, clock, answer, timeoutMs] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            answer(modal);
        } else if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
        }
    });
    timer->start();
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
    platform::SetErrorBoxHook(nullptr);
}

} // namespace testing_support
