/*
 * Triggers the table's menu actions and checks their effect on the cards, the sound setting, the
 * window and the dialogs. Most tests show the table and read the result right after trigger
 * returns. A modal dialog holds trigger up until it closes, so the help test queues a timer
 * beforehand that looks at the dialog and closes it from inside its loop. Errors are read from the
 * texts the fixture collects.
 */
#include "tests/game/table_fixture.h"

#include "dialogs/about.h"
#include "dialogs/howto.h"
#include "game/table_state.h"

#include <QAction>
#include <QTimer>

namespace {

class MenuTest : public TableTest {};

TEST_F(MenuTest, eachCardsItemSetsItsDesignOnAllFiveCards)
{
    ShowTable();
    QAction* items[] = {table->mnuHand, table->mnuBeach,   table->mnuCastle,  table->mnuConch, table->mnuBlue,
                        table->mnuCyan, table->mnuBLeaves, table->mnuGLeaves, table->mnuRoses, table->mnuRobot};
    // Runs from 10 down to 1 because the table starts with design 1, so every trigger has to
    // change the cards.
    for (int design = 10; design >= 1; --design) {
        items[design - 1]->trigger();
        for (TOmbrelCards* card : table->Cards()) {
            EXPECT_EQ(card->CardDesign(), design);
            EXPECT_EQ(card->ShownResource(), QStringLiteral("BACK%1").arg(design));
        }
        EXPECT_FALSE(items[design - 1]->isChecked());
    }
}

TEST_F(MenuTest, aDesignChosenMidHandTurnsOnlyTheFaceDownBacks)
{
    ShowTable();
    table->Deal->click();
    const QString face = table->Card3->ShownResource();
    table->mnuRoses->trigger();
    EXPECT_EQ(table->Card1->ShownResource(), QStringLiteral("BACK9"));
    EXPECT_EQ(table->Card2->ShownResource(), QStringLiteral("BACK9"));
    EXPECT_EQ(table->Card3->ShownResource(), face);
}

TEST_F(MenuTest, soundsOnSwitchesItsCheckMark)
{
    ShowTable();
    table->mnuSounds->trigger();
    EXPECT_FALSE(table->mnuSounds->isChecked());
    table->mnuSounds->trigger();
    EXPECT_TRUE(table->mnuSounds->isChecked());
}

TEST_F(MenuTest, exitClosesTheTableInTheMiddleOfAHandWithoutSettling)
{
    ShowTable();
    table->Deal->click();
    table->mnuExit->trigger();
    // Leaving mid-hand costs nothing: Cash is still 100 with 15 in play.
    EXPECT_FALSE(table->isVisible());
    EXPECT_EQ(Cash, 100);
}

TEST_F(MenuTest, helpItemsOpenTheirDialogsModally)
{
    ShowTable();
    bool howToWasModal = false;
    QTimer::singleShot(0, [&] {
        howToWasModal = FormHowTo->IsModalShowing();
        FormHowTo->BitBtn1->click();
    });
    table->Contents1->trigger();
    EXPECT_TRUE(howToWasModal);
    bool aboutWasModal = false;
    QTimer::singleShot(0, [&] {
        aboutWasModal = formAbout->IsModalShowing();
        formAbout->btnOk->click();
    });
    table->About1->trigger();
    EXPECT_TRUE(aboutWasModal);
    EXPECT_FALSE(formAbout->isVisible());
    EXPECT_TRUE(errors.texts.isEmpty());
}

TEST_F(MenuTest, anErrorInAMenuCommandIsShownAndTheGameGoesOn)
{
    ShowTable();
    errors.texts.clear();
    // A window already visible cannot be made modal, which makes the menu command fail on purpose.
    FormHowTo->Show();
    table->Contents1->trigger();
    ASSERT_EQ(errors.texts.size(), 1);
    EXPECT_EQ(errors.texts[0], QStringLiteral("Cannot make a visible window modal."));
    FormHowTo->Hide();
    table->Deal->click();
    EXPECT_EQ(table->Deal->text(), QStringLiteral("Stay on Bet 1"));
}

} // namespace
