#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace testing_support {

// Runs `answer` on the next modal window (dialog, message or input box) that
// opens, from inside its nested loop. Gives up after `timeoutMs`.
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
