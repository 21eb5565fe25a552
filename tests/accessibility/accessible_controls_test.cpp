// What a screen reader sees of the table's controls, asked in-process the
// way Qt's accessibility bridge asks.
#include "cards/ombrel_cards.h"
#include "platform/accessibility/accessible_factory.h"
#include "platform/widgets/controls.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

// Qt keeps the interface in its own cache, so callers must not delete it. A missing one is
// recorded as a failure of the running test.
QAccessibleInterface* Accessible(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(accessible, nullptr);
    return accessible;
}

// An empty list means either no action interface or one that offers no action; the tests treat
// both as nothing to press.
QStringList Actions(QObject* object)
{
    QAccessibleActionInterface* actions = Accessible(object)->actionInterface();
    return actions ? actions->actionNames() : QStringList();
}

// Goes straight to doAction without looking at the offered names, so a control must itself ignore
// a press it does not offer. The control needs an action interface even when its list is empty, as
// with the disabled chip.
void Press(QObject* object)
{
    Accessible(object)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// A chip as the table lays it out, on a window of its own.
class ChipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any interface is asked for, since Qt caches the first one it makes for an
        // object.
        InstallAccessibility();
        chip->setGeometry(212, 160, 25, 33);
        chip->setAccessibleName(QStringLiteral("Bet 1"));
        // This is what sets a chip apart from a holder, which is the same class without this call
        // and is expected to be a picture.
        chip->SetPressable(true);
        table.resize(359, 381);
        // A child counts as visible only once its window is shown, and the first test expects the
        // chip not to be invisible.
        table.show();
    }

    // The table is declared first because the chip is built as its child and the spy on the chip.
    // Destruction runs backwards: the spy goes first, then the table deletes the chip.
    QWidget table;
    TShape* chip = new TShape(&table);
    QSignalSpy mouseUps{chip, &TShape::MouseUp};
};

TEST_F(ChipTest, isAPushableButtonNamedForItsBet)
{
    QAccessibleInterface* accessible = Accessible(chip);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Bet 1"));
    EXPECT_FALSE(accessible->state().disabled);
    EXPECT_FALSE(accessible->state().invisible);
    EXPECT_EQ(Actions(chip), QStringList{QAccessibleActionInterface::pressAction()});
    // The chip must also hang in the right spot of the accessible tree, directly under its window.
    EXPECT_EQ(accessible->parent()->object(), &table);
}

TEST_F(ChipTest, pressingReportsWhatAMouseReleaseInItsMiddleReports)
{
    // A real click is recorded first as the yardstick. The chip is 25 by 33, so its middle in
    // whole pixels is (12, 16).
    QTest::mouseClick(chip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 16));
    ASSERT_EQ(mouseUps.size(), 1);
    // Taking the record out empties the spy, so a count of 1 after the press means exactly one new
    // report.
    const QList<QVariant> released = mouseUps.takeFirst();

    Press(chip);
    ASSERT_EQ(mouseUps.size(), 1);
    const QList<QVariant> pressed = mouseUps.takeFirst();
    EXPECT_EQ(pressed.at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(pressed.at(1).value<Qt::KeyboardModifiers>(), Qt::NoModifier);
    EXPECT_EQ(pressed.at(2).toInt(), 12);
    EXPECT_EQ(pressed.at(3).toInt(), 16);
    // The fixed values above pin the report itself; these comparisons keep the two ways of
    // pressing alike, argument by argument: button, modifiers, x, y.
    EXPECT_EQ(pressed.at(0).value<Qt::MouseButton>(), released.at(0).value<Qt::MouseButton>());
    EXPECT_EQ(pressed.at(1).value<Qt::KeyboardModifiers>(), released.at(1).value<Qt::KeyboardModifiers>());
    EXPECT_EQ(pressed.at(2), released.at(2));
    EXPECT_EQ(pressed.at(3), released.at(3));
}

TEST_F(ChipTest, aDisabledChipIsSaidDisabledAndPressesToNothing)
{
    chip->setEnabled(false);
    EXPECT_TRUE(Accessible(chip)->state().disabled);
    EXPECT_TRUE(Actions(chip).isEmpty());
    // The press is sent although no action is offered, as a client may hold an older list. Neither
    // it nor the mouse may report.
    Press(chip);
    QTest::mouseClick(chip, Qt::LeftButton, Qt::NoModifier, QPoint(12, 16));
    EXPECT_EQ(mouseUps.size(), 0);

    // The table enables the chip when its bet may be pulled back; the same
    // interface follows.
    chip->setEnabled(true);
    EXPECT_FALSE(Accessible(chip)->state().disabled);
    Press(chip);
    EXPECT_EQ(mouseUps.size(), 1);
}

// Only the press action stands for a mouse release; toggling or focusing must not be taken for
// one, or a bet could change without a press.
TEST_F(ChipTest, otherActionsNeverReport)
{
    Accessible(chip)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    Accessible(chip)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(mouseUps.size(), 0);
}

// A bare TShape, neither named nor made pressable, must not look like a button. The press is tried
// anyway, to show that the empty action list is matched by doAction.
TEST_F(ChipTest, aHolderIsAPictureWithNothingToPress)
{
    auto* holder = new TShape(&table);
    holder->setGeometry(208, 160, 33, 33);
    QSignalSpy holderUps(holder, &TShape::MouseUp);
    QAccessibleInterface* accessible = Accessible(holder);
    EXPECT_EQ(accessible->role(), QAccessible::Graphic);
    EXPECT_TRUE(accessible->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(Actions(holder).isEmpty());
    Press(holder);
    EXPECT_EQ(holderUps.size(), 0);
}

TEST(AccessibleCardTest, isAPictureNamedByTheCardItShows)
{
    InstallAccessibility();
    TOmbrelCards card;
    struct Case {
        FCardNumberSet number;
        FCardSideSet side;
        const char* name;
    };
    // The fronts fit thirteen cards to a suit: 20 is 13 + 7, 30 is 26 + 4 and 52 is 39 + 13.
    // Number 20 comes twice, so that its back is seen to hide which card it is.
    const Case cases[] = {
        {20, sFront, "Seven of Hearts"},
        {20, sBack, "Card face down"},
        {30, sFront, "Four of Spades"},
        {52, sFront, "King of Diamonds"},
    };
    // One card object goes through all the cases, so its name has to follow the current number and
    // side, not those it had when first asked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card.SetCardNumber(c.number);
        card.SetCardSide(c.side);
        QAccessibleInterface* accessible = Accessible(&card);
        EXPECT_EQ(accessible->role(), QAccessible::Graphic);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(c.name));
        EXPECT_TRUE(Actions(&card).isEmpty());
    }
}

TEST(AccessibleButtonTest, buttonsAreNamedByTheirCaptionAndPressLikeAClick)
{
    InstallAccessibility();
    TSpeedButton deal(QStringLiteral("Deal"), nullptr);
    QSignalSpy clicks(&deal, &QPushButton::clicked);
    QAccessibleInterface* accessible = Accessible(&deal);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Deal"));
    // Qt animates the press: the click comes from the event loop.
    Press(&deal);
    // The spy is looked at before waiting, because wait() counts only signals that arrive after it
    // is called; a click already delivered would otherwise cost the full ten seconds and fail.
    ASSERT_TRUE(!clicks.isEmpty() || clicks.wait(10000));
    EXPECT_EQ(clicks.size(), 1);
    // The caption is the state of the hand; the name follows it.
    deal.setText(QStringLiteral("Stay on Bet 2"));
    // The interface is the one fetched before the caption changed, so the name must be read afresh
    // at each query.
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Stay on Bet 2"));
}

TEST(AccessibleButtonTest, theSpinArrowsAreButtonsNamedAsTheirOwnerSays)
{
    InstallAccessibility();
    TSpinButton spin;
    spin.UpButton()->setAccessibleName(QStringLiteral("Raise wager"));
    spin.DownButton()->setAccessibleName(QStringLiteral("Lower wager"));
    QSignalSpy up(&spin, &TSpinButton::UpClick);
    QSignalSpy down(&spin, &TSpinButton::DownClick);
    EXPECT_EQ(Accessible(spin.UpButton())->text(QAccessible::Name), QStringLiteral("Raise wager"));
    EXPECT_EQ(Accessible(spin.DownButton())->text(QAccessible::Name), QStringLiteral("Lower wager"));
    EXPECT_EQ(Accessible(spin.UpButton())->role(), QAccessible::Button);
    // One press up and two down give different counts, so swapped signals would show. The counts
    // are read without running the event loop, so the arrows must report during the press itself.
    Press(spin.UpButton());
    Press(spin.DownButton());
    Press(spin.DownButton());
    EXPECT_EQ(up.size(), 1);
    EXPECT_EQ(down.size(), 2);
}

// Captions as the table has them: some named by their text, the read-outs
// by what they count.
TEST(AccessibleLabelTest, captionsAreNamedAndReadable)
{
    InstallAccessibility();
    struct Case {
        const char* caption;
        const char* accessibleName;
        const char* name;
    };
    // An empty accessible name falls back to the caption, while a set one wins, even over an empty
    // caption.
    const Case cases[] = {
        {"$5", "", "$5"},
        {"Wager:", "", "Wager:"},
        {"Click on HighLighted Chip to Remove", "", "Click on HighLighted Chip to Remove"},
        {"100", "Cash", "Cash"},
        {"", "PayOff", "PayOff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TLabel label(QString::fromLatin1(c.caption), nullptr);
        label.setAccessibleName(QString::fromLatin1(c.accessibleName));
        QAccessibleInterface* accessible = Accessible(&label);
        EXPECT_EQ(accessible->role(), QAccessible::StaticText);
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromLatin1(c.name));
        QAccessibleTextInterface* text = accessible->textInterface();
        ASSERT_NE(text, nullptr);
        // The text is the caption even where the name differs: the label named "Cash" still reads
        // "100". An end of -1, as below, means up to the last character.
        EXPECT_EQ(text->text(0, text->characterCount()), QString::fromLatin1(c.caption));
        EXPECT_EQ(text->text(0, -1), QString::fromLatin1(c.caption));
    }
}

TEST(AccessibleLabelTest, aReadOutTellsItsNewAmount)
{
    InstallAccessibility();
    TLabel cash(QStringLiteral("100"), nullptr);
    cash.setAccessibleName(QStringLiteral("Cash"));
    // Fetched before the caption changes, so the checks below prove that it reads the live text
    // and not a copy of "100".
    QAccessibleTextInterface* text = Accessible(&cash)->textInterface();
    cash.SetCaption(QStringLiteral("1095"));
    EXPECT_EQ(text->characterCount(), 4);
    EXPECT_EQ(text->text(0, 4), QStringLiteral("1095"));
    // The start is included and the end is not: offsets 1 and 2 of "1095" are "0" and "9".
    EXPECT_EQ(text->text(1, 3), QStringLiteral("09"));
    // Both begin at -1, so the expected start of 0 has to be written by the call.
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QStringLiteral("1095"));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    // An end past the text is cut to its length, leaving offset 3 alone; a start at or past the
    // length gives empty text, even with the end before it.
    EXPECT_EQ(text->text(3, 9), QStringLiteral("5"));
    EXPECT_TRUE(text->text(4, 4).isEmpty());
    EXPECT_TRUE(text->text(5, 2).isEmpty());
    EXPECT_EQ(Accessible(&cash)->text(QAccessible::Name), QStringLiteral("Cash"));
}

TEST(AccessibleLabelTest, eachCharacterHasItsPlaceOnScreen)
{
    InstallAccessibility();
    QWidget table;
    table.resize(359, 381);
    auto* status = new TLabel(QStringLiteral("End Of Hand"), &table);
    status->setGeometry(28, 240, 273, 21);
    // A centred text of width w starts (273 - w) / 2 into the box, so one 100 wide starts about 86
    // in. The check for more than 50 holds while the text is narrower than 173.
    status->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    table.show();
    QAccessibleTextInterface* text = Accessible(status)->textInterface();
    // Character rectangles are in screen coordinates, so the label's box is mapped to the screen
    // before comparing.
    const QRect onScreen(status->mapToGlobal(QPoint(0, 0)), status->size());
    QRect previous;
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        SCOPED_TRACE(offset);
        const QRect character = text->characterRect(offset);
        EXPECT_TRUE(onScreen.contains(character));
        // QRect::right() is the last column inside the rectangle, so neighbours may share one
        // column but not more. The first character is compared with a null rectangle, whose
        // right() is -1.
        EXPECT_GE(character.left(), previous.right());
        // A character without width has no point of its own to be found by, so the way back from
        // point to offset is checked only for the others.
        if (character.width() > 0) {
            EXPECT_EQ(text->offsetAtPoint(character.center()), offset);
        }
        previous = character;
    }
    // Centred: the first letter starts well inside the box.
    EXPECT_GT(text->characterRect(0).left(), onScreen.left() + 50);
    // The offset just past the last character has no rectangle.
    EXPECT_TRUE(text->characterRect(text->characterCount()).isNull());
    // The corner lies inside the label but left of the centred text, so being in the box is not
    // enough to hit a character.
    EXPECT_EQ(text->offsetAtPoint(onScreen.topLeft()), -1);
}

} // namespace
