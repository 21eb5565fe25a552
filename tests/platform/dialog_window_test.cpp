// The dialogs and boxes under a window manager's minimise requests, with the
// window states reported by the platform, as a manager's are: a box or a
// dialog refuses to go down on its own, and the table never stays
// minimised behind a modal dialog.
#include "platform/widgets/error_box.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/message_boxes.h"
#include "tests/support/modal.h"
#include "tests/support/qt_printers.h"

#include <QAbstractButton>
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
