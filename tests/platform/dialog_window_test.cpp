// The dialogs and boxes under a window manager's minimise requests, with the
// window states reported by the platform, as a manager's are: a box or a
// dialog refuses to go down on its own, and the table never stays
// minimised behind a modal dialog.
#include "platform/widgets/dialog_window.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/message_boxes.h"
#include "tests/support/modal.h"
#include "tests/support/qt_printers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using testing_support::AnswerNextModal;

namespace {

void MinimiseAsTheManagerDoes(QWidget* window)
{
    window->windowHandle()->setWindowStates(Qt::WindowMinimized);
    QTest::qWait(50);
}

bool Up(const QWidget* window)
{
    return window->isVisible() && !window->isMinimized();
}

struct BoxCase {
    const char* name;
    std::function<void()> open; // opens the box, returns when it is answered
    const char* answer;         // the button that answers it
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class BoxMinimiseTest : public ::testing::TestWithParam<BoxCase> {
protected:
    void SetUp() override
    {
        SetApplicationTitle(QStringLiteral("Pelloway"));
        table.resize(359, 381);
        table.show();
        table.activateWindow();
        QTest::qWait(20);
    }
    QMainWindow table;
};

// A minimise of the box, or of the table with the box up, leaves both up and
// the box answerable; what was typed in the prompt is kept.
TEST_P(BoxMinimiseTest, isRefusedAndTheBoxGoesOn)
{
    for (const bool minimiseTheTable : {false, true}) {
        SCOPED_TRACE(minimiseTheTable ? "the table minimised" : "the box minimised");
        bool boxUp = false, tableUp = false;
        QString typed;
        AnswerNextModal([&](QWidget* box) {
            auto* edit = box->findChild<QLineEdit*>(QStringLiteral("Edit"));
            if (edit) QTest::keyClicks(edit, QStringLiteral("Ann"));
            MinimiseAsTheManagerDoes(minimiseTheTable ? static_cast<QWidget*>(&table) : box);
            boxUp = Up(box);
            tableUp = Up(&table);
            if (edit) typed = edit->text();
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
                if (button->objectName() == QLatin1String(GetParam().answer) ||
                    button->text() == QLatin1String(GetParam().answer))
                    return button->click();
        });
        GetParam().open();
        EXPECT_TRUE(boxUp);
        EXPECT_TRUE(tableUp);
        if (!typed.isNull()) {
            EXPECT_EQ(typed, QStringLiteral("Ann"));
        }
    }
}

void ClickAnswer(QWidget* box, const char* answer)
{
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
        if (button->objectName() == QLatin1String(answer) || button->text() == QLatin1String(answer))
            return button->click();
}

// A box minimised by a Wayland compositor is hidden and shown again: its
// showing goes on, modal, with what was typed, the cursor and the selection
// where they were, and it ends only at the answer, which is the one it gives.
TEST_P(BoxMinimiseTest, shownAgainGoesOnWithWhatWasTyped)
{
    const struct {
        int from, length; // the selection made after typing, cursor at its end
        const char* selected;
    } marks[] = {{1, 0, ""}, {3, -2, "nn"}, {0, 2, "An"}};
    for (const auto& mark : marks) {
        SCOPED_TRACE(testing::Message() << "selection from " << mark.from << " by " << mark.length);
        bool answered = false, upAgain = false, modalAgain = false;
        QString typed, selected;
        int cursor = -1;
        AnswerNextModal([&](QWidget* box) {
            auto* edit = box->findChild<QLineEdit*>(QStringLiteral("Edit"));
            if (edit) {
                QTest::keyClicks(edit, QStringLiteral("Ann"));
                edit->setSelection(mark.from, mark.length);
            }
            ShowBoxAgain(qobject_cast<QDialog*>(box));
            // Answered from the box's own loop later: a loop that the hide
            // ended would return first, and the box would be gone.
            QTimer::singleShot(100, box, [&, box, edit] {
                upAgain = Up(box);
                modalAgain = QApplication::activeModalWidget() == box;
                if (edit) {
                    typed = edit->text();
                    cursor = edit->cursorPosition();
                    selected = edit->selectedText();
                }
                answered = true;
                ClickAnswer(box, GetParam().answer);
            });
        });
        GetParam().open();
        EXPECT_TRUE(answered) << "the showing ended at the hide";
        EXPECT_TRUE(upAgain);
        EXPECT_TRUE(modalAgain);
        if (!typed.isNull()) {
            EXPECT_EQ(typed, QStringLiteral("Ann"));
            EXPECT_EQ(cursor, mark.from + mark.length);
            EXPECT_EQ(selected, QLatin1String(mark.selected));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, BoxMinimiseTest,
    ::testing::Values(BoxCase{"namePrompt",
                              [] {
                                  EXPECT_EQ(InputBox(QStringLiteral("1st Place!!!"), QStringLiteral("Name")),
                                            QStringLiteral("Ann"));
                              },
                              "OK"},
                      BoxCase{"confirmation",
                              [] { EXPECT_EQ(AskYesNo(QStringLiteral("Information"), QStringLiteral("Sure?")), mrNo); },
                              "No"},
                      BoxCase{"errorBox", [] { ShowErrorBox(QStringLiteral("Failed to get data for 'Pay5'")); }, "OK"},
                      BoxCase{"longErrorBox", [] { ShowErrorBox(QString(kErrorBoxLongMessage + 1, u'x')); }, "OK"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The table minimised alone while a dialog of it is modal and up (KWin
// leaves the dialog on screen) comes back with the dialog in front; one
// minimised while a dialog is up without being modal stays down.
TEST(TableMinimiseTest, comesBackWhileItsDialogIsModal)
{
    QMainWindow table;
    table.show();
    QTest::qWait(20);
    TForm form(&table);
    auto* ok = new TBitBtn(TBitBtn::Kind::OK, QStringLiteral("OK"), &form);
    bool tableUp = false, formUp = false;
    QTimer::singleShot(0, &form, [&] {
        MinimiseAsTheManagerDoes(&table);
        tableUp = Up(&table);
        formUp = Up(&form);
        ok->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(tableUp);
    EXPECT_TRUE(formUp);

    form.Show();
    MinimiseAsTheManagerDoes(&table);
    EXPECT_TRUE(table.isMinimized());
    form.Hide();
    EXPECT_TRUE(table.isMinimized()) << "the player's minimise, with no modal dialog up";
}

} // namespace
