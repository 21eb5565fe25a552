// The dialog base: modal showing and its refusal, modal results of the OK-
// and cancel-kind buttons, the error box around handlers.
#include "platform/exceptions.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/forms.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

using namespace platform;
using testing_support::AnswerNextModal;

namespace {

// Records what a button's handler sees: how often it ran and the form's modal result at that
// moment, with -1 meaning it has not run. The form pointer must be set before the first click,
// because the handler reads through it. The count and result are stored before the optional throw,
// so they hold for a failing handler too.
struct Probe : QObject {
    int clicks = 0;
    int resultSeenInHandler = -1;
    TForm* form = nullptr;
    bool fail = false;
    void Click(QObject*)
    {
        ++clicks;
        resultSeenInHandler = form->ModalResult();
        if (fail) throw EConvertError(QStringLiteral("'x' is not a valid integer value"));
    }
};

// Gives each test a fresh form with an OK-kind and a cancel-kind button, both bound to one probe.
// The form is declared before the buttons because they take it as their parent, and the OK button
// is created before the other, which makes it the first control in Qt's tab order; the focus test
// relies on that.
class FormsTest : public ::testing::Test {
protected:
    TForm form;
    TBitBtn* ok = new TBitBtn(TBitBtn::Kind::OK, QStringLiteral("OK"), &form);
    // The caption differs from the kind on purpose of the checks: a press must still give
    // mrCancel, so the result follows the kind and not the text.
    TBitBtn* cancel = new TBitBtn(TBitBtn::Kind::Cancel, QStringLiteral("Clear"), &form);
    Probe probe;
    void SetUp() override
    {
        probe.form = &form;
        Bind(ok, &QPushButton::clicked, &probe, &Probe::Click);
        Bind(cancel, &QPushButton::clicked, &probe, &Probe::Click);
    }
};

TEST_F(FormsTest, okButtonSetsTheResultBeforeItsHandlerAndEndsTheModalShowing)
{
    // ShowModal does not return until the showing ends, so the click is queued first and runs once
    // events are processed inside it.
    QTimer::singleShot(0, ok, &QPushButton::click);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(probe.clicks, 1);
    EXPECT_EQ(probe.resultSeenInHandler, mrOk);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FormsTest, escPressesTheCancelButtonAndTheShowingEndsWithCancel)
{
    QTimer::singleShot(0, &form, [this] { QTest::keyClick(&form, Qt::Key_Escape); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(probe.clicks, 1);
    EXPECT_EQ(probe.resultSeenInHandler, mrCancel);
}

TEST_F(FormsTest, aFailingHandlerIsReportedAndTheShowingStillEnds)
{
    testing_support::ErrorBoxRecorder errors;
    probe.fail = true;
    QTimer::singleShot(0, ok, &QPushButton::click);
    // The result was set before the handler threw, so the showing still ends with mrOk.
    EXPECT_EQ(form.ShowModal(), mrOk);
    ASSERT_EQ(errors.texts.size(), 1);
    EXPECT_EQ(errors.texts[0], QStringLiteral("'x' is not a valid integer value."));
}

TEST_F(FormsTest, showingAVisibleFormModallyIsRefused)
{
    form.Show();
    try {
        form.ShowModal();
        FAIL() << "a visible form was shown modally";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot make a visible window modal"));
    }
    EXPECT_TRUE(form.isVisible());
    form.Hide();
}

TEST_F(FormsTest, aNonModalShowingIgnoresModalResults)
{
    form.Show();
    ok->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(probe.clicks, 1);
    form.Hide();
}

// A click on the cancel-kind button leaves the focus on it; the next
// showing, modal or not, starts again on the first control with the OK
// button as the default, so Enter presses OK.
TEST_F(FormsTest, eachShowingStartsWithTheFocusOnTheFirstControlAndOkAsDefault)
{
    // A simulated mouse click moves the focus to the button, which QPushButton::click would not
    // do; the assertion after the showing confirms this starting point.
    QTimer::singleShot(0, cancel, [this] { QTest::mouseClick(cancel, Qt::LeftButton); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    ASSERT_EQ(form.focusWidget(), cancel);
    for (const bool modal : {false, true}) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        // The previous round left the focus on the OK button, so it is moved away again; otherwise
        // the second round would prove nothing.
        cancel->setFocus();
        probe.clicks = 0;
        if (modal) {
            QTimer::singleShot(0, &form, [this] {
                EXPECT_EQ(form.focusWidget(), ok);
                EXPECT_TRUE(ok->isDefault());
                // The key goes to the application's focus widget, or to the form when the
                // application has none, as when the window is not active.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_Return);
            });
            EXPECT_EQ(form.ShowModal(), mrOk);
        } else {
            form.Show();
            EXPECT_EQ(form.focusWidget(), ok);
            EXPECT_TRUE(ok->isDefault());
            QTest::keyClick(form.focusWidget(), Qt::Key_Return);
            form.Hide();
        }
        EXPECT_EQ(probe.clicks, 1);
    }
}

// A window manager that offers to minimise a dialog (openbox draws every
// button whatever the hints say) is refused, as its close request is: the
// dialog stays up with its controls as they were, a modal showing goes on
// until OK, and the next showing works.
TEST_F(FormsTest, aMinimiseFromTheWindowManagerIsRefusedAndTheShowingGoesOn)
{
    auto* edit = new QLineEdit(QStringLiteral("11"), &form);
    const auto minimiseAsTheManagerDoes = [&] {
        QTest::keyClicks(edit, QStringLiteral("7")); // typed, not saved
        // The request goes to the native window beneath the widget, as a window manager's would.
        // That window handle exists once the form has been shown, so this helper must not run
        // earlier.
        form.windowHandle()->setWindowStates(Qt::WindowMinimized);
        // Events are processed for 50 ms so that the state change and the form's answer to it have
        // time to arrive before the checks.
        QTest::qWait(50);
    };
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        probe.clicks = 0;
        // Both start false, so a modal round whose queued steps never ran fails the checks below.
        bool upAfterMinimise = false, stillModal = false;
        if (modal) {
            QTimer::singleShot(0, &form, [&] {
                minimiseAsTheManagerDoes();
                upAfterMinimise = form.isVisible() && !form.isMinimized();
                stillModal = form.IsModalShowing();
                ok->click();
            });
            EXPECT_EQ(form.ShowModal(), mrOk);
        } else {
            form.Show();
            minimiseAsTheManagerDoes();
            upAfterMinimise = form.isVisible() && !form.isMinimized();
            // There is no modal state to keep in this round, so the shared check is simply
            // satisfied.
            stillModal = true;
            ok->click();
            form.Hide();
        }
        EXPECT_TRUE(upAfterMinimise);
        EXPECT_TRUE(stillModal);
        EXPECT_EQ(probe.clicks, 1);
        EXPECT_EQ(edit->text(), QStringLiteral("117"));
        // The typed 7 turned "11" into "117"; the text is put back so the next round expects the
        // same result.
        edit->setText(QStringLiteral("11"));
    }
    QTimer::singleShot(0, ok, &QPushButton::click);
    EXPECT_EQ(form.ShowModal(), mrOk);
}

// The real error box: caption the title, the message with a full stop, an
// error icon and one OK button; the program goes on after it.
TEST(ErrorBoxTest, anEscapingExceptionIsShownInTheErrorBox)
{
    SetApplicationTitle(QStringLiteral("Pelloway"));
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // The answer is arranged before the throw, because the box holds up the program until it is
    // closed. The values are copied out while the box is still up and checked afterwards.
    AnswerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    bool after = false;
    Guarded([] { throw EInvalidOperation(QStringLiteral("Cannot make a visible window modal")); });
    // Reached only if Guarded kept the exception from escaping.
    after = true;
    EXPECT_EQ(caption, QStringLiteral("Pelloway"));
    EXPECT_EQ(text, QStringLiteral("Cannot make a visible window modal."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(after);
}

TEST(BindTest, theAdmitCheckDropsSignalsWhileItSaysNoAndTheHandlerStillRunsGuarded)
{
    testing_support::ErrorBoxRecorder errors;
    TForm form;
    auto* button = new TBitBtn(TBitBtn::Kind::OK, QStringLiteral("OK"), &form);
    Probe probe;
    probe.form = &form;
    bool open = false;
    // The check captures the flag by reference and is asked at each signal, so changing the flag
    // opens the binding without connecting again. The first click is dropped and the second
    // reaches the handler, whose exception ends up with the recorder.
    Bind(button, &QPushButton::clicked, &probe, &Probe::Click, [&open] { return open; });

    button->click();
    EXPECT_EQ(probe.clicks, 0);
    open = true;
    probe.fail = true;
    button->click();
    EXPECT_EQ(probe.clicks, 1);
    EXPECT_EQ(errors.texts, QStringList{QStringLiteral("'x' is not a valid integer value.")});
}

TEST(ErrorBoxTest, aMessageThatEndsWithAFullStopGetsNoSecond)
{
    testing_support::ErrorBoxRecorder errors;
    Guarded([] { throw Exception(QStringLiteral("Done.")); });
    ASSERT_EQ(errors.texts.size(), 1);
    EXPECT_EQ(errors.texts[0], QStringLiteral("Done."));
}

} // namespace
