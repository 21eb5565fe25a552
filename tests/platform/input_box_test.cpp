// The one-line prompt: what it gives back for each way a text gets into it,
// and its limit of 255 UTF-16 units, which never cuts a character in two.
#include "platform/widgets/message_boxes.h"
#include "tests/support/modal.h"
#include "tests/support/qt_printers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_support::AnswerNextModal;

// Opens the prompt, enters a text in it with `enter` and presses OK.
QString Answered(const std::function<void(QLineEdit*)>& enter)
{
    AnswerNextModal([enter](QWidget* prompt) {
        enter(prompt->findChild<QLineEdit*>(QStringLiteral("Edit")));
        prompt->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
    });
    return platform::InputBox(QStringLiteral("1st Place!!!"), QStringLiteral("Enter Your Name (50 Characters Max)"));
}

const QString kFace = QStringLiteral("😀"); // one character, two UTF-16 units

// Types `text` one character at a time, as a keyboard delivers it: a
// character outside the BMP comes as its two units in one key event.
void Type(QLineEdit* edit, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(edit, &press);
        QApplication::sendEvent(edit, &release);
    }
}

// What an input method hands over in one go.
void Commit(QLineEdit* edit, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
}

TEST(InputBoxTest, theLimitCountsUtf16UnitsAndKeepsWholeCharacters)
{
    const QString x253 = QString(253, u'x');
    const struct {
        const char* what;
        std::function<void(QLineEdit*)> enter;
        QString expected;
    } cases[] = {
        {"300 letters set", [](QLineEdit* e) { e->setText(QString(300, u'x')); }, QString(255, u'x')},
        {"130 faces set", [](QLineEdit* e) { e->setText(kFace.repeated(130)); }, kFace.repeated(127)},
        {"130 faces pasted", [](QLineEdit* e) { e->insert(kFace.repeated(130)); }, kFace.repeated(127)},
        {"130 faces typed", [](QLineEdit* e) { Type(e, kFace.repeated(130)); }, kFace.repeated(127)},
        {"130 faces from an input method", [](QLineEdit* e) { Commit(e, kFace.repeated(130)); }, kFace.repeated(127)},
        {"127 faces and a letter fit exactly", [](QLineEdit* e) { e->setText(kFace.repeated(127) + u'x'); },
         kFace.repeated(127) + u'x'},
        {"two letters and 127 faces", [](QLineEdit* e) { e->setText(QStringLiteral("xx") + kFace.repeated(127)); },
         QStringLiteral("xx") + kFace.repeated(126)},
        // Pasted between letters, only what fits goes in, at the cursor.
        {"two faces pasted into 253 letters",
         [x253](QLineEdit* e) {
             e->setText(x253);
             e->setCursorPosition(100);
             e->insert(kFace + kFace);
         },
         x253.left(100) + kFace + x253.mid(100)},
        {"a face pasted into 254 letters",
         [](QLineEdit* e) {
             e->setText(QString(254, u'x'));
             e->setCursorPosition(7);
             e->insert(kFace);
         },
         QString(254, u'x')},
        {"typed past the limit",
         [](QLineEdit* e) {
             e->setText(QString(255, u'x'));
             Type(e, QStringLiteral("y") + kFace);
             e->setCursorPosition(3);
             Type(e, kFace);
         },
         QString(255, u'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString answer = Answered(c.enter);
        EXPECT_TRUE(answer.isValidUtf16());
        EXPECT_EQ(answer.size(), c.expected.size());
        EXPECT_EQ(answer, c.expected);
    }
}

} // namespace
