// The stored pay table and high scores as the table loads, shows, edits and
// ranks them, on real store files.
#include "tests/game/store_fixture.h"

#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "game/table_state.h"
#include "platform/widgets/error_box.h"
#include "store/registry.h"
#include "store/score_store.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

#include <functional>
#include <optional>

namespace {

using testing_support::AnswerNextModal;
using testing_support::ClickInNextModal;

using StoreFlowTest = StoreTableTest;

TEST_F(StoreFlowTest, theFirstRunWritesTheDefaultsAndLoadsThem)
{
    ShowTable();
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(u'|').toStdString();
    auto registry = Peek();
    const QList<store::TRegistry::Value> values = registry->Values();
    QStringList names;
    for (const store::TRegistry::Value& v : values)
        names.append(v.name);
    // The order counts too: the scores are written before the pays, so a first write that fails is
    // the one for Score1.
    EXPECT_EQ(names,
              QStringList({"Score1", "Score2", "Score3", "Score4", "Score5", "Score6", "Score7", "Score8", "Score9",
                           "Score10", "Pay1", "Pay2", "Pay3", "Pay4", "Pay5", "Pay6", "Pay7", "Pay8", "Pay9"}));
    const int pays[] = {1, 2, 3, 5, 8, 11, 50, 100, 200};
    for (int line = 1; line <= 9; ++line) {
        EXPECT_EQ(registry->ReadValue(QStringLiteral("Pay%1").arg(line))->type, store::REG_DWORD);
        EXPECT_EQ(registry->ReadInteger(QStringLiteral("Pay%1").arg(line)), pays[line - 1]);
        EXPECT_EQ(formPayOffTable->Pay(line)->text(), QString::number(pays[line - 1]));
    }
    for (int place = 1; place <= 10; ++place) {
        EXPECT_EQ(registry->ReadString(QStringLiteral("Score%1").arg(place)), QStringLiteral("Empty {{100}}"));
        // The entry is split at "{{": the space before it stays with the name, and the number
        // within the braces becomes the dollars.
        EXPECT_EQ(formScores->Name(place)->text(), QStringLiteral("Empty "));
        EXPECT_EQ(formScores->Dollars(place)->text(), QStringLiteral("100"));
        EXPECT_EQ(store::ScoreDollars[place], 100);
    }
}

// Calls `atFirstPaint` when the table's first frame is being drawn.
class FirstPaintWatch : public QObject {
public:
    // The filter sits on the whole application because a frame also paints the table's child
    // widgets, whose events do not pass through the table itself. Qt drops the filter when this
    // object is destroyed. The table is not owned and has to outlive the watch.
    FirstPaintWatch(QWidget* table, std::function<void()> atFirstPaint)
        : table_(table), atFirstPaint_(std::move(atFirstPaint))
    {
        qApp->installEventFilter(this);
    }
    // Also serves as the latch that limits the callback to one call.
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An event filter runs before the event is delivered, so the callback sees the state in
        // which nothing of the frame has been drawn yet. Paints of other windows are passed over
        // by comparing the top-level window.
        if (!painted && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == table_) {
            // Set before the call, so that a paint caused by the callback does not call it again.
            painted = true;
            atFirstPaint_();
        }
        // The paint event goes on to its widget; returning true would swallow it.
        return false;
    }

private:
    QWidget* table_;
    std::function<void()> atFirstPaint_;
};

// The store is read, or made, once the table's first frame is drawn, so
// that its syncs to the disk never hold back the table's appearance.
TEST_F(StoreFlowTest, theFirstActivationWaitsForTheFirstFrame)
{
    // Starts without a value so that a callback that never ran differs from one that found no
    // file. The comparison with false below fails in the first case.
    std::optional<bool> storeAtFirstPaint;
    const FirstPaintWatch watch(table, [&] { storeAtFirstPaint = QFileInfo::exists(RegistryPath()); });
    ShowTable();
    ASSERT_TRUE(watch.painted);
    EXPECT_EQ(storeAtFirstPaint, false);
    EXPECT_TRUE(QFileInfo::exists(RegistryPath()));
    EXPECT_EQ(store::ScoreDollars[10], 100);
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(u'|').toStdString();
}

// A click that reaches the table before any frame (a window the desktop has
// not exposed yet) finds the stored values read, and they are read once.
TEST_F(StoreFlowTest, aClickBeforeTheFirstFrameHasTheStoredValuesReadFirst)
{
    ShowTable();
    Peek()->WriteInteger(QStringLiteral("Pay1"), 7);
    StopGame();
    CreateTable(RegistryPath());
    const FirstPaintWatch watch(table, [] {});
    table->show();
    ASSERT_FALSE(watch.painted);
    QTest::mouseClick(table->Deal, Qt::LeftButton);
    EXPECT_EQ(formPayOffTable->PayText(1), QStringLiteral("7"));
    EXPECT_EQ(table->Deal->text(), QStringLiteral("Stay on Bet 1"));

    // Not read again after the first frame: a value written now stays
    // unread until the next activation.
    Peek()->WriteInteger(QStringLiteral("Pay1"), 9);
    SettleEvents();
    EXPECT_TRUE(watch.painted);
    EXPECT_EQ(formPayOffTable->PayText(1), QStringLiteral("7"));
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(u'|').toStdString();
}

// A cash-out at once after the table is shown, before its first frame and
// without a click: the name prompt draws the table, which brings the first
// activation, so a new store gets its defaults before the entry is written.
TEST_F(StoreFlowTest, aCashOutBeforeTheFirstFrameMakesTheStoreWithItsDefaultsFirst)
{
    // Shown without handling events, unlike ShowTable, so the store has not been made when the
    // cash-out begins.
    table->show();
    EXPECT_EQ(CashOut(500), QStringLiteral("1st Place!!!"));
    SettleEvents();
    // Pay9 is there because the defaults were written, and Ann's entry below is there because they
    // did not go over it. Both together show which came first.
    EXPECT_EQ(Peek()->ReadInteger(QStringLiteral("Pay9")), 200);
    QStringList expected = Empties(10);
    expected[0] = QStringLiteral("Ann {{500}}");
    EXPECT_EQ(StoredScores(), expected);
    EXPECT_TRUE(errors.texts.isEmpty()) << errors.texts.join(u'|').toStdString();
}

TEST_F(StoreFlowTest, scoreEntriesReadBackAsStored)
{
    ShowTable();
    // Each entry tries one limit of the format: no braces, a name of one space, closing braces
    // within the name, a negative amount, and an amount of four digits. They fill places 1 to 5.
    WriteScores({QStringLiteral("Plain name"), QStringLiteral(" {{7}}"), QStringLiteral("Brace}} man {{55}}"),
                 QStringLiteral("Debtor {{-40}}"), QStringLiteral("x{{1000}}")});
    Reload();
    ASSERT_EQ(errors.texts, QStringList({"'' is not a valid integer value."}));
    // Without "{{": an empty name, the first character dropped, no dollars.
    EXPECT_EQ(formScores->Name(1)->text(), QString());
    EXPECT_EQ(formScores->Dollars(1)->text(), QString());
    EXPECT_EQ(store::ScoreDollars[1], 100); // unchanged: its conversion failed
    errors.texts.clear();
    // Replaces the unreadable entry of place 1, since a load stops at its first failure and would
    // not get to the places after it.
    WriteScores({QStringLiteral("Bob {{9}}")});
    Reload();
    EXPECT_TRUE(errors.texts.isEmpty());
    EXPECT_EQ(formScores->Name(2)->text(), QStringLiteral(" "));
    EXPECT_EQ(store::ScoreDollars[2], 7);
    // The name ends at the first "{{", so a "}}" before it is ordinary text.
    EXPECT_EQ(formScores->Name(3)->text(), QStringLiteral("Brace}} man "));
    EXPECT_EQ(store::ScoreDollars[3], 55);
    EXPECT_EQ(formScores->Dollars(4)->text(), QStringLiteral("-40"));
    EXPECT_EQ(store::ScoreDollars[4], -40);
    EXPECT_EQ(formScores->Name(5)->text(), QStringLiteral("x"));
}

TEST_F(StoreFlowTest, anExistingKeyIsNeverRepairedAndALoadStopsAtItsFailure)
{
    ShowTable();
    auto registry = Peek();
    // A gap in the middle of the pays shows how far a load gets. Pay1 comes before it and takes
    // its new value, while Pay5 keeps the text it had and the scores, loaded after the pays, stay
    // as they were.
    ASSERT_TRUE(registry->DeleteValue(QStringLiteral("Pay5")));
    registry->WriteInteger(QStringLiteral("Pay1"), 7);
    registry->WriteString(QStringLiteral("Score1"), QStringLiteral("Zed {{900}}"));
    platform::Guarded([this] { table->FormActivate(table); });
    EXPECT_EQ(errors.texts, QStringList({"Failed to get data for 'Pay5'."}));
    EXPECT_EQ(formPayOffTable->Pay(1)->text(), QStringLiteral("7"));
    EXPECT_EQ(formPayOffTable->Pay(5)->text(), QStringLiteral("8"));  // kept
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("Empty ")); // not reached
    EXPECT_EQ(store::ScoreDollars[1], 100);
    // The defaults are for a store without the key. One missing value in an existing key is
    // reported and not filled in.
    EXPECT_FALSE(registry->ValueExists(QStringLiteral("Pay5")));
}

TEST_F(StoreFlowTest, aStoredThousandShowsWhole)
{
    ShowTable();
    Peek()->WriteInteger(QStringLiteral("Pay9"), 1000);
    Reload();
    EXPECT_EQ(formPayOffTable->Pay(9)->text(), QStringLiteral("1000"));
}

TEST_F(StoreFlowTest, thePayOffTableIsMadeAtItsFirstShowingWithThePaysLoadedBefore)
{
    ShowTable();
    auto registry = Peek();
    registry->WriteInteger(QStringLiteral("Pay1"), 4);
    registry->WriteInteger(QStringLiteral("Pay9"), 1000);
    Reload();
    // Start-up and the loads make none of the dialog's controls.
    EXPECT_TRUE(formPayOffTable->findChildren<QWidget*>().isEmpty());
    // The dialog has no edits at this point, so the loaded text is held elsewhere and PayText can
    // give it.
    EXPECT_EQ(formPayOffTable->PayText(9), QStringLiteral("1000"));

    QStringList shown;
    // The trigger below blocks in the dialog's own event loop. A timer of zero set beforehand
    // fires inside that loop, reads the edits while they show and closes the dialog with OK.
    QTimer::singleShot(0, [&] {
        for (int line = 1; line <= 9; ++line)
            shown.append(formPayOffTable->Pay(line)->text());
        formPayOffTable->BitBtn1->click();
    });
    table->PayOffTable1->trigger();
    EXPECT_EQ(shown, QStringList({"4", "2", "3", "5", "8", "11", "50", "100", "1000"}));
    EXPECT_EQ(formPayOffTable->findChildren<QLineEdit*>().size(), 9);
    EXPECT_TRUE(errors.texts.isEmpty());
    // OK saved the edits, and the large value came through the dialog unchanged.
    EXPECT_EQ(registry->ReadInteger(QStringLiteral("Pay9")), 1000);

    // From then on the edits are the pay table: a load goes into them.
    registry->WriteInteger(QStringLiteral("Pay9"), 300);
    Reload();
    EXPECT_EQ(formPayOffTable->Pay(9)->text(), QStringLiteral("300"));
    EXPECT_EQ(formPayOffTable->PayText(9), QStringLiteral("300"));
}

TEST_F(StoreFlowTest, payOffOkSavesEachEditUntilOneFails)
{
    ShowTable();
    formPayOffTable->Pay(1)->setText(QStringLiteral("4"));
    formPayOffTable->Pay(3)->setText(QStringLiteral("-12"));
    formPayOffTable->Pay(4)->setText(QString());
    formPayOffTable->Pay(6)->setText(QStringLiteral("99"));
    QTimer::singleShot(0, formPayOffTable->BitBtn1, &QPushButton::click);
    table->PayOffTable1->trigger();
    // The failed save does not keep the dialog open.
    EXPECT_FALSE(formPayOffTable->isVisible());
    EXPECT_EQ(errors.texts, QStringList({"'' is not a valid integer value."}));
    auto registry = Peek();
    EXPECT_EQ(registry->ReadInteger(QStringLiteral("Pay1")), 4);
    EXPECT_EQ(registry->ReadInteger(QStringLiteral("Pay3")), -12);
    EXPECT_EQ(registry->ReadInteger(QStringLiteral("Pay4")), 5);
    EXPECT_EQ(registry->ReadInteger(QStringLiteral("Pay6")), 11);
    EXPECT_TRUE(formPayOffTable->Pay(4)->text().isEmpty());
}

TEST_F(StoreFlowTest, payOffOkWithoutChangesWritesTheSameNumbersAndOpensInEveryState)
{
    ShowTable();
    table->Deal->click(); // during a hand too
    // The number is what gets stored, so "007" becomes 7 in the store, while the edit keeps the
    // text as typed.
    formPayOffTable->Pay(2)->setText(QStringLiteral("007"));
    QTimer::singleShot(0, formPayOffTable->BitBtn1, &QPushButton::click);
    table->PayOffTable1->trigger();
    EXPECT_TRUE(errors.texts.isEmpty());
    EXPECT_EQ(Peek()->ReadInteger(QStringLiteral("Pay2")), 7);
    EXPECT_EQ(formPayOffTable->Pay(2)->text(), QStringLiteral("007"));
}

TEST_F(StoreFlowTest, rankingPutsAnEqualCashBelowTheStoredAmount)
{
    ShowTable();
    WriteScores({"A {{500}}", "B {{300}}", "C {{300}}", "D {{200}}"});
    Reload();
    // Eve's 300 goes below both stored 300s, so two equal amounts and the 500 stand above her. D
    // moves to place 5 and one of the Empty entries drops off the end.
    EXPECT_EQ(CashOut(300, QStringLiteral("Eve")), QStringLiteral("4th Place"));
    EXPECT_EQ(StoredScores().mid(0, 6),
              QStringList({"A {{500}}", "B {{300}}", "C {{300}}", "Eve {{300}}", "D {{200}}", "Empty {{100}}"}));
    formScores->Hide();
    // One dollar more beats all three entries of 300, and Fay goes in directly below the 500.
    EXPECT_EQ(CashOut(301, QStringLiteral("Fay")), QStringLiteral("2nd Place"));
    EXPECT_EQ(StoredScores().mid(0, 3), QStringList({"A {{500}}", "Fay {{301}}", "B {{300}}"}));
}

TEST_F(StoreFlowTest, placeOneMovesEveryEntryDownAndDropsTheTenth)
{
    ShowTable();
    // All ten places hold 100 after the first run. An equal amount goes below those, which would
    // be place 11, so there is no prompt.
    EXPECT_EQ(CashOut(100), QString()); // a tie with every place ranks nowhere
    EXPECT_FALSE(formScores->isVisible());
    EXPECT_EQ(CashOut(101, QStringLiteral("Ann")), QStringLiteral("1st Place!!!"));
    EXPECT_EQ(StoredScores(), QStringList({"Ann {{101}}"}) + Empties(9));
    EXPECT_TRUE(formScores->isVisible());
    // After a cash-out the scores are shown without blocking the table, unlike the showing from
    // the menu.
    EXPECT_FALSE(formScores->IsModalShowing());
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("Ann "));
    EXPECT_EQ(store::ScoreDollars[1], 101);
}

TEST_F(StoreFlowTest, placeTenReplacesOnlyTheTenth)
{
    ShowTable();
    QStringList nine;
    // Gives P0 900 down to P8 820, all well above the 160 cashed out. Only the last entry, 150, is
    // beaten.
    for (int i = 0; i < 9; ++i)
        nine.append(QStringLiteral("P%1 {{%2}}").arg(i).arg(900 - 10 * i));
    WriteScores(nine + QStringList({"Last {{150}}"}));
    Reload();
    EXPECT_EQ(CashOut(160, QStringLiteral("Tim")), QStringLiteral("10th Place"));
    EXPECT_EQ(StoredScores(), nine + QStringList({"Tim {{160}}"}));
}

TEST_F(StoreFlowTest, namesAreStoredAsTypedAndCancelStoresAnEmptyName)
{
    ShowTable();
    const struct {
        // No value presses Cancel, which still records the amount under an empty name.
        std::optional<QString> typed;
        QString stored;
    } cases[] = {
        {std::nullopt, QStringLiteral(" {{150}}")},
        {QString(80, u'x'), QString(80, u'x') + QStringLiteral(" {{151}}")},
        {QStringLiteral("  Ünïcødé }} "), QStringLiteral("  Ünïcødé }}  {{152}}")},
        // The prompt takes 255 UTF-16 units and never half a character.
        {QStringLiteral("😀").repeated(130), QStringLiteral("😀").repeated(127) + QStringLiteral(" {{153}}")},
        // "{{" would end the name early on reading: it is stored as "{ {".
        {QStringLiteral("a{{b{{{c"), QStringLiteral("a{ {b{ { {c {{154}}")},
    };
    // The amount grows by one for each case, so each new entry beats the one before and lands in
    // place 1, where the loop reads it. 150 is enough to beat the initial 100s.
    int cash = 150;
    for (const auto& c : cases) {
        CashOut(cash++, c.typed);
        formScores->Hide();
        // A smiley takes two UTF-16 units, so the limit of 255 leaves room for 127 whole ones in
        // 254 units; the odd unit left over stays empty.
        EXPECT_EQ(StoredScores()[0], c.stored);
    }
    EXPECT_TRUE(errors.texts.isEmpty());
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("a{ {b{ { {c "));
    // The first case, the cancelled prompt, has been pushed down by the four that followed. Its
    // name is the single space written before the braces.
    EXPECT_EQ(formScores->Name(5)->text(), QStringLiteral(" "));
    EXPECT_EQ(store::ScoreDollars[1], 154);
}

TEST_F(StoreFlowTest, everyCashOutResetsTheTableToANewGame)
{
    ShowTable();
    // Raises the wager above $5, so that the wager labels and the stake have something to be reset
    // from.
    table->SpinButton->UpButton()->click();
    table->Deal->click();
    table->Deal->click();
    table->Deal->click();
    table->Deal->click(); // a settled hand, then a new one
    table->Deal->click();
    table->Deal->click();
    table->Deal->click();
    // 50 ranks nowhere and 5000 takes place 1, so the reset is checked without the name prompt and
    // with it.
    for (const std::int32_t cash : {50, 5000}) {
        CashOut(cash);
        EXPECT_EQ(Cash, 100);
        EXPECT_EQ(table->CashLabel->text(), QStringLiteral("100"));
        EXPECT_EQ(Stake, 5);
        for (platform::TLabel* label : {table->Label1, table->Label2, table->Label3})
            EXPECT_EQ(label->text(), QStringLiteral("$5"));
        // The hand settled above left its cards turned up, so finding their backs shows that the
        // reset turned them again.
        for (TOmbrelCards* card : table->Cards())
            EXPECT_EQ(card->CardSide(), sBack);
        EXPECT_EQ(table->Deal->text(), QStringLiteral("Deal"));
        EXPECT_EQ(table->GameStatus->text(), QStringLiteral("Place Your Bet"));
        EXPECT_TRUE(table->PayOffLabel->text().isEmpty());
        EXPECT_TRUE(table->mnuCashOut->isEnabled());
        EXPECT_TRUE(table->SpinButton->isEnabled());
    }
}

TEST_F(StoreFlowTest, clearAsksAndOnlyYesClears)
{
    ShowTable();
    WriteScores({"A {{500}}"});
    Reload();
    // Modal from the menu: No changes nothing, and the showing ends all the same.
    QString question, caption;
    // Two dialogs are nested here. The menu item blocks in the scores dialog, whose loop runs this
    // timer. The answer is prepared before the click on Clear, because that click in turn blocks
    // in the question box.
    QTimer::singleShot(0, formScores->BitBtn2, [&] {
        AnswerNextModal([&](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            question = message->text();
            caption = message->windowTitle();
            EXPECT_EQ(message->icon(), QMessageBox::Information);
            EXPECT_EQ(message->defaultButton()->text(), QStringLiteral("&Yes"));
            EXPECT_EQ(message->escapeButton()->text(), QStringLiteral("&No"));
            // Escape stands for No through the escape button, although Yes is the default that
            // Enter would press.
            QTest::keyClick(message, Qt::Key_Escape);
        });
        formScores->BitBtn2->click();
    });
    table->Scores1->trigger();
    EXPECT_EQ(question, QStringLiteral("Are you sure you want to clear the high scores?"));
    EXPECT_EQ(caption, QStringLiteral("Information"));
    EXPECT_FALSE(formScores->isVisible());
    EXPECT_EQ(StoredScores()[0], QStringLiteral("A {{500}}"));

    // Esc in the dialog presses "Clear"; Yes clears, and the modal showing ends.
    QTimer::singleShot(0, formScores, [&] {
        // Again the answer comes first, since the key press below does not return until the
        // question is closed.
        ClickInNextModal(QStringLiteral("Yes"));
        QTest::keyClick(formScores, Qt::Key_Escape);
    });
    table->Scores1->trigger();
    EXPECT_FALSE(formScores->isVisible());
    EXPECT_EQ(StoredScores(), Empties(10));
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("Empty "));
    EXPECT_EQ(store::ScoreDollars[1], 100);
    EXPECT_TRUE(errors.texts.isEmpty());

    // Shown by a cash-out: Yes clears and the dialog stays up.
    CashOut(700);
    // This time the dialog is not modal, so no timer is needed: the click runs the question box
    // directly, and there is no modal showing for Yes to end.
    ClickInNextModal(QStringLiteral("Yes"));
    formScores->BitBtn2->click();
    EXPECT_TRUE(formScores->isVisible());
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("Empty "));
    // After a clear $100 ranks nowhere and $101 takes place 1.
    formScores->BitBtn1->click();
    // The amounts in memory are cleared along with the stored ones. A leftover 700 in place 1
    // would have put the 101 lower down.
    EXPECT_EQ(CashOut(100), QString());
    EXPECT_EQ(CashOut(101), QStringLiteral("1st Place!!!"));
}

TEST_F(StoreFlowTest, theTableReloadsOnlyWhenItTakesTheFocusBackFromTheCashOutDialog)
{
    ShowTable();
    auto peek = Peek();
    // Writes through the second connection, so the table is not told. The name on display then
    // shows whether a reload has taken place.
    auto changeBehindTheBack = [&](const char* entry) {
        peek->WriteString(QStringLiteral("Score1"), QString::fromLatin1(entry));
    };

    // Closing a modal dialog does not reload.
    changeBehindTheBack("Modal {{900}}");
    QTimer::singleShot(0, [] { formScores->BitBtn1->click(); });
    table->Scores1->trigger();
    // Gives a reload that was merely queued the chance to run before its absence is checked.
    QApplication::processEvents();
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("Empty "));

    // The cash-out dialog dismissed: the table takes the focus back and reloads.
    CashOut(50); // ranks nowhere: no dialog
    EXPECT_FALSE(formScores->isVisible());
    CashOut(5000, QStringLiteral("Winner"));
    ASSERT_TRUE(formScores->isVisible());
    changeBehindTheBack("Dismissed {{9000}}");
    formScores->BitBtn1->click();
    // The focus change that brings the reload may still be queued after the click.
    QApplication::processEvents();
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("Dismissed "));

    // Clicking the table while the cash-out dialog shows reloads as well; the
    // new high score survives the reload.
    CashOut(9500, QStringLiteral("Again"));
    // 9500 beats the 9000 that the last reload brought in, so this cash-out ranks first and shows
    // the dialog again.
    ASSERT_TRUE(formScores->isVisible());
    QTest::mouseClick(table->Client, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The reload reads the store again, and the name is still there because the cash-out had
    // already written it.
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("Again "));
    EXPECT_TRUE(errors.texts.isEmpty());
    changeBehindTheBack("Clicked {{9600}}");
    QTest::mouseClick(table->Client, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // A second click on the table changes no focus, so the entry written in between is not picked
    // up.
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("Again ")) << "the focus was already back";
}

TEST_F(StoreFlowTest, highScoresFromTheMenuWhileTheCashOutShowsItIsRefused)
{
    ShowTable();
    CashOut(5000);
    ASSERT_TRUE(formScores->isVisible());
    // The dialog is already open without blocking, and a window on show cannot be turned into a
    // modal one. The request ends in the error box and leaves the dialog as it was.
    table->Scores1->trigger();
    EXPECT_EQ(errors.texts, QStringList({"Cannot make a visible window modal."}));
    EXPECT_TRUE(formScores->isVisible());
    EXPECT_FALSE(formScores->IsModalShowing());
}

TEST_F(StoreFlowTest, aHighScoreOutlivesTheProgram)
{
    ShowTable();
    CashOut(2500, QStringLiteral("Keeper"));
    DestroyForms();
    CreateForms(RegistryPath());
    // Destroying the forms leaves the old pointer dangling, and ShowTable and the other helpers
    // work through it, so it has to follow the new form.
    table = FormMain;
    ShowTable();
    EXPECT_EQ(formScores->Name(1)->text(), QStringLiteral("Keeper "));
    EXPECT_EQ(store::ScoreDollars[1], 2500);
}

TEST(StoreFailureTest, aDamagedStoreIsReportedLeftAloneAndTheGameIsPlayable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.db"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain text in place of a database, repeated so that the file is several kilobytes long and
    // not merely a short fragment.
    const QByteArray garbage = QByteArray("This is no database at all, just a player's note.\n").repeated(200);
    file.write(garbage);
    file.close();
    // Both recorders stand before the forms are made, so that sounds and errors from the start-up
    // are caught as well.
    testing_support::RecordingSound sound;
    testing_support::ErrorBoxRecorder errors;
    CreateForms(path);
    FormMain->show();
    SettleEvents();
    ASSERT_FALSE(errors.texts.isEmpty());
    // The message has to name the file, which tells the player what could not be read.
    EXPECT_TRUE(errors.texts[0].contains(path)) << errors.texts[0].toStdString();
    // Playable on the pay table's initial texts.
    FormMain->Deal->click();
    FormMain->Deal->click();
    FormMain->Deal->click();
    // Three clicks deal, stay and settle. Getting to this text means the hand could be settled
    // with no pays loaded from the store.
    EXPECT_EQ(FormMain->Deal->text(), QStringLiteral("Start New Hand"));
    DestroyForms();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte after the forms are gone, so a write made during the shutdown would
    // be noticed too.
    EXPECT_EQ(file.readAll(), garbage);
}

// One kind of obstacle at the store's path. The member make is a plain function pointer, so its
// lambdas capture nothing and get the folder as an argument. The reason is the text expected in
// brackets in the message.
struct UnopenableCase {
    const char* label;
    // Makes what stands at the store's path, in `folder`.
    void (*make)(const QString& folder);
    const char* reason;
};

class UnopenableStoreTest : public ::testing::TestWithParam<UnopenableCase> {};

// Something at the store's path that cannot be opened as a store: the first
// activation says so in one box, the game plays on unsaved, and what is
// there is left as it is.
TEST_P(UnopenableStoreTest, isSaidOnceAndTheGamePlaysOnUnsaved)
{
    const UnopenableCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.db"));
    c.make(dir.path());
    // QDir::System is needed to list FIFOs and links that lead nowhere; without it the obstacle
    // itself would be missing from the list. The comparison at the end also shows that no helper
    // file was left beside it.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    const QString linkTarget = QFileInfo(path).symLinkTarget();
    testing_support::RecordingSound sound;
    testing_support::ErrorBoxRecorder errors;
    CreateForms(path);
    FormMain->show();
    SettleEvents();
    // The whole list is compared, so a second message from a later load or write would fail the
    // test.
    EXPECT_EQ(errors.texts,
              QStringList{QStringLiteral("The score file %1 cannot be opened (%2); nothing will be saved.")
                              .arg(path, QString::fromUtf8(c.reason))});
    FormMain->Deal->click();
    FormMain->Deal->click();
    FormMain->Deal->click();
    EXPECT_EQ(FormMain->Deal->text(), QStringLiteral("Start New Hand"));
    DestroyForms();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before);
    // The list of names cannot tell a link from a file that replaced it, so the target is compared
    // as well.
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), linkTarget);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnopenableStoreTest,
    ::testing::Values(UnopenableCase{"linkToNothing",
                                     [](const QString& folder) {
                                         // A program that creates a missing file through this link
                                         // would make gone.db, which the list of names in the
                                         // folder would then show.
                                         ASSERT_TRUE(QFile::link(folder + QStringLiteral("/gone.db"),
                                                                 folder + QStringLiteral("/registry.db")));
                                     },
                                     "a link that leads nowhere: No such file or directory"},
                      UnopenableCase{"linkLoop",
                                     [](const QString& folder) {
                                         // The link points to itself, so following it never ends
                                         // and the system gives up with an error of its own.
                                         ASSERT_TRUE(QFile::link(folder + QStringLiteral("/registry.db"),
                                                                 folder + QStringLiteral("/registry.db")));
                                     },
                                     "a link that leads nowhere: Too many levels of symbolic links"},
                      UnopenableCase{
                          "fifo",
                          [](const QString& folder) {
                              // Opening a FIFO for reading normally waits until something opens it
                              // for writing. The kind of file therefore has to be found out before
                              // it is opened, or the game would hang.
                              ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/registry.db")), 0600), 0);
                          },
                          "it is a FIFO, not a file"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(StoreFailureTest, aStoreFolderThatCannotBeCreatedFailsTheFirstWrite)
{
    QTemporaryDir dir;
    // An ordinary file stands where the path needs a folder, so no folder can be made below it,
    // whatever rights the user running the test has.
    QFile blocker(dir.filePath(QStringLiteral("parent")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    testing_support::RecordingSound sound;
    testing_support::ErrorBoxRecorder errors;
    CreateForms(dir.filePath(QStringLiteral("parent/pelloway/registry.db")));
    FormMain->show();
    SettleEvents();
    // Score1 is the first default written. A single message shows that the writing ends there and
    // does not report each of the 19 values in turn.
    EXPECT_EQ(errors.texts, QStringList({"Failed to set data for 'Score1'."}));
    FormMain->Deal->click();
    EXPECT_EQ(FormMain->Deal->text(), QStringLiteral("Stay on Bet 1"));
    DestroyForms();
}

} // namespace
