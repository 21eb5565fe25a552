/*
 * Checks that a card widget keeps its number, suit, rank, side and design in step, and that the
 * picture it shows follows from them. A number is 13 times the suit's block plus the rank, with
 * the blocks in the order clubs, hearts, spades, diamonds and the ace as 1. Most tests write
 * properties on a fresh card, then read back the derived ones, the resource name and the pixels,
 * which are compared with the stored picture loaded separately from the widget. The cards are real
 * widgets, so a QApplication must already exist when the tests run.
 */
#include "cards/ombrel_cards.h"
#include "platform/bitmap_loader.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// The conversion matters to the comparisons too: QImage equality fails when the formats differ,
// even if both images would look the same.
QImage Expected(const char* name)
{
    // A card holds its picture as colours, ready to draw.
    return platform::LoadBitmapByName(QStringLiteral(":/cards"), QString::fromLatin1(name))
        ->convertToFormat(QImage::Format_RGB32);
}

TEST(TOmbrelCardsTest, aNewCardShowsTheAceOfClubsFace)
{
    TOmbrelCards card;
    EXPECT_EQ(card.CardSuit(), sClubs);
    EXPECT_EQ(card.CardRank(), rAce);
    EXPECT_EQ(card.CardNumber(), 1);
    EXPECT_EQ(card.CardSide(), sFront);
    EXPECT_EQ(card.CardDesign(), 1);
    EXPECT_EQ(card.size(), QSize(71, 95));
    EXPECT_EQ(card.ShownResource(), QStringLiteral("AC"));
    EXPECT_EQ(card.Picture(), Expected("AC"));
}

struct NumberCase {
    int number;
    FCardSuitSet suit;
    FCardRankSet rank;
    const char* face;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages in
// place of a dump of the struct's bytes.
void PrintTo(const NumberCase& c, std::ostream* out)
{
    *out << c.number << " is " << c.face;
}

class CardNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CardNumberTest, aNumberGivesItsSuitRankAndFace)
{
    const NumberCase c = GetParam();
    TOmbrelCards card;
    card.SetCardNumber(FCardNumberSet(c.number));
    EXPECT_EQ(card.CardSuit(), c.suit);
    EXPECT_EQ(card.CardRank(), c.rank);
    EXPECT_EQ(card.ShownResource(), QString::fromLatin1(c.face));
    EXPECT_EQ(card.Picture(), Expected(c.face));
}

// The cases centre on the block ends, where an off-by-one would move a card to the next suit: 13
// is still the king of clubs and 14 is already the ace of hearts. Ten is included because its
// resource letter is T.
INSTANTIATE_TEST_SUITE_P(Numbering, CardNumberTest,
                         ::testing::Values(NumberCase{1, sClubs, rAce, "AC"}, NumberCase{2, sClubs, rTwo, "2C"},
                                           NumberCase{10, sClubs, rTen, "TC"}, NumberCase{13, sClubs, rKing, "KC"},
                                           NumberCase{14, sHearts, rAce, "AH"}, NumberCase{23, sHearts, rTen, "TH"},
                                           NumberCase{26, sHearts, rKing, "KH"}, NumberCase{27, sSpades, rAce, "AS"},
                                           NumberCase{39, sSpades, rKing, "KS"}, NumberCase{40, sDiamonds, rAce, "AD"},
                                           NumberCase{52, sDiamonds, rKing, "KD"}),
                         [](const ::testing::TestParamInfo<NumberCase>& testInfo) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so the first case becomes 1_AC.
                             return std::to_string(testInfo.param.number) + "_" + testInfo.param.face;
                         });

TEST(TOmbrelCardsTest, writingBackSuitAndRankKeepsEveryNumber)
{
    TOmbrelCards card;
    for (int n = 1; n <= 52; ++n) {
        card.SetCardNumber(FCardNumberSet(n));
        // Both values are read before either is written back, since each write derives the number
        // anew.
        const FCardSuitSet suit = card.CardSuit();
        const FCardRankSet rank = card.CardRank();
        card.SetCardSuit(suit);
        card.SetCardRank(rank);
        EXPECT_EQ(card.CardNumber(), n);
    }
}

TEST(TOmbrelCardsTest, suitAndRankWritesDeriveTheNumber)
{
    TOmbrelCards card;
    card.SetCardNumber(25); // queen of hearts
    card.SetCardSuit(sSpades);
    // The queen of hearts is 13 + 12 = 25. Spades start after 26, so keeping the rank gives 26 +
    // 12 = 38.
    EXPECT_EQ(card.CardNumber(), 38);
    EXPECT_EQ(card.ShownResource(), QStringLiteral("QS"));
    card.SetCardNumber(46); // seven of diamonds
    card.SetCardRank(rAce);
    // Seven of diamonds is 39 + 7 = 46, and the ace of the same block is 39 + 1 = 40.
    EXPECT_EQ(card.CardNumber(), 40);
    card.SetCardNumber(13);
    card.SetCardSuit(sDiamonds);
    // A king has to stay at 13 within its block: 39 + 13 = 52. Taking the rank as 13 % 13 = 0
    // would land on 39, the king of spades.
    EXPECT_EQ(card.CardNumber(), 52);
    card.SetCardNumber(14);
    card.SetCardRank(rTwo);
    EXPECT_EQ(card.CardNumber(), 15);
}

TEST(TOmbrelCardsTest, aNumberOutsideTheDeckIsStoredAndChangesNothingElse)
{
    for (const int outside : {0, 53}) {
        // A new card for each value, so that storing 0 cannot influence the result for 53.
        TOmbrelCards card;
        card.SetCardNumber(30);
        const QImage before = card.Picture();
        card.SetCardNumber(FCardNumberSet(outside));
        // The number now disagrees with the suit and rank, which still describe card 30 = 26 + 4,
        // the four of spades. Code that reads the number cannot assume it lies in 1 to 52.
        EXPECT_EQ(card.CardNumber(), outside);
        EXPECT_EQ(card.CardSuit(), sSpades);
        EXPECT_EQ(card.CardRank(), rFour);
        EXPECT_EQ(card.Picture(), before);
        EXPECT_EQ(card.ShownResource(), QStringLiteral("4S"));
    }
}

TEST(TOmbrelCardsTest, theDesignShowsWhenTheBackIsUp)
{
    TOmbrelCards card;
    card.SetCardNumber(30);
    // A design written while the face is up is only remembered; the picture changes when the side
    // does.
    card.SetCardDesign(7);
    EXPECT_EQ(card.ShownResource(), QStringLiteral("4S"));
    card.SetCardSide(sBack);
    EXPECT_EQ(card.ShownResource(), QStringLiteral("BACK7"));
    EXPECT_EQ(card.Picture(), Expected("BACK7"));
    EXPECT_EQ(card.accessibleName(), QStringLiteral("Card face down"));
    card.SetCardDesign(11); // no such design: the picture stays
    EXPECT_EQ(card.CardDesign(), 11);
    EXPECT_EQ(card.Picture(), Expected("BACK7"));
    card.SetCardDesign(10);
    EXPECT_EQ(card.ShownResource(), QStringLiteral("BACK10"));
    card.SetCardSide(sFront);
    EXPECT_EQ(card.ShownResource(), QStringLiteral("4S"));
    EXPECT_EQ(card.accessibleName(), QStringLiteral("Four of Spades"));
}

TEST(TOmbrelCardsTest, theLayoutAppliesItsValuesInOrderThroughTheWrites)
{
    TOmbrelCards card;
    // Card 44 is the five of diamonds, so suit, rank and number all have to change to reach the
    // ace of clubs.
    card.SetCardNumber(44);
    card.ApplyLayout(sClubs, rAce, 1, 1, sFront);
    EXPECT_EQ(card.CardNumber(), 1);
    EXPECT_EQ(card.ShownResource(), QStringLiteral("AC"));
}

TEST(TOmbrelCardsTest, paintingRestoresTheSizeButNeverThePosition)
{
    QWidget table;
    table.resize(300, 300);
    // The table owns the card as its child and deletes it when the test ends.
    auto* card = new TOmbrelCards(&table);
    // A hidden widget is not painted, so the table has to be shown before the repaint calls can
    // have any effect.
    table.show();
    card->setGeometry(30, 40, 100, 100);
    card->repaint();
    // Handles events still queued after the repaint, so the geometry is read once they have taken
    // effect.
    QApplication::processEvents();
    // Only the 100 x 100 size goes back to 71 x 95; the corner stays at 30, 40.
    EXPECT_EQ(card->geometry(), QRect(30, 40, 71, 95));
    card->move(30, 50);
    card->repaint();
    EXPECT_EQ(card->pos(), QPoint(30, 50));
}

} // namespace
