#include "tests/game/table_fixture.h"

#include "game/table_state.h"
#include "platform/random.h"

#include <set>

namespace {

class ShuffleTest : public TableTest {
protected:
    // Deals in a row without resetting the deck, and keeps the card numbers in the order of
    // Cards(), Card1 first.
    std::vector<std::array<int, 5>> DealHands(int count)
    {
        std::vector<std::array<int, 5>> hands;
        for (int i = 0; i < count; ++i) {
            table->ShuffleDeck();
            std::array<int, 5> h;
            const auto cards = table->Cards();
            for (std::size_t k = 0; k < 5; ++k)
                h[k] = cards[k]->CardNumber();
            hands.push_back(h);
        }
        return hands;
    }
};

TEST_F(ShuffleTest, theDeckStaysAPermutationAndEveryHandHasFiveDifferentCards)
{
    for (const auto& h : DealHands(500)) {
        // A set drops duplicates, so a size of five means five different cards.
        EXPECT_EQ(std::set<int>(h.begin(), h.end()).size(), 5u);
        std::set<int> deck;
        for (int i = 1; i <= 52; ++i)
            deck.insert(Deck[i]);
        // With 52 different numbers, a lowest of 1 and a highest of 52, the deck can hold nothing
        // but each card once.
        ASSERT_EQ(deck.size(), 52u);
        EXPECT_EQ(*deck.begin(), 1);
        EXPECT_EQ(*deck.rbegin(), 52);
    }
}

TEST_F(ShuffleTest, theCardsComeFromTheFrontAndTheBackOfTheDeck)
{
    table->ShuffleDeck();
    EXPECT_EQ(table->Card3->CardNumber(), Deck[1]);
    EXPECT_EQ(table->Card4->CardNumber(), Deck[2]);
    EXPECT_EQ(table->Card5->CardNumber(), Deck[3]);
    EXPECT_EQ(table->Card2->CardNumber(), Deck[51]);
    EXPECT_EQ(table->Card1->CardNumber(), Deck[52]);
    // The two cards from the back of the deck are the dealer's, and they are dealt face down.
    EXPECT_EQ(table->Card1->CardSide(), sBack);
    EXPECT_EQ(table->Card2->CardSide(), sBack);
    EXPECT_EQ(table->Card1->ShownResource(), QStringLiteral("BACK1"));
}

// Every picture and name a card takes, one entry a step, as "BACK1 / Card
// face down".
class CardWatch {
public:
    explicit CardWatch(TOmbrelCards* card)
    {
        QObject::connect(card, &TOmbrelCards::Refreshed, &context_,
                         [this, card] { steps << card->ShownResource() + " / " + card->accessibleName(); });
    }
    QStringList steps;

private:
    QObject context_;
};

// The dealer's cards turn face down before they take their new numbers, so
// neither their new faces nor their names show, not even for a step that no
// paint catches but a screen reader is told of. Each round starts with both
// dealer's cards face up, as after a hand.
TEST_F(ShuffleTest, theDealerCardsNeverShowTheirNewFaces)
{
    const QString down = QStringLiteral("BACK1 / Card face down");
    for (int round = 0; round < 20; ++round) {
        table->Card1->SetCardSide(sFront);
        table->Card2->SetCardSide(sFront);
        CardWatch card1(table->Card1), card2(table->Card2);
        table->ShuffleDeck();
        ASSERT_FALSE(card1.steps.isEmpty());
        ASSERT_FALSE(card2.steps.isEmpty());
        for (const QString& step : card1.steps + card2.steps)
            ASSERT_EQ(step, down) << "round " << round << ": Card1 " << card1.steps.join(", ").toStdString()
                                  << "; Card2 " << card2.steps.join(", ").toStdString();
    }
}

TEST_F(ShuffleTest, generatorsSeededDifferentlyDealDifferently)
{
    platform::GameRandom().Seed(1);
    // Seeding alone would not repeat a run, because shuffling continues from the present order.
    // The third run resets both and has to give the hands of the first.
    for (int i = 1; i <= 52; ++i)
        Deck[i] = i;
    const auto first = DealHands(5);
    platform::GameRandom().Seed(2);
    for (int i = 1; i <= 52; ++i)
        Deck[i] = i;
    const auto second = DealHands(5);
    platform::GameRandom().Seed(1);
    for (int i = 1; i <= 52; ++i)
        Deck[i] = i;
    const auto again = DealHands(5);
    EXPECT_NE(first, second);
    EXPECT_EQ(first, again);
}

TEST_F(ShuffleTest, theDealButtonDealsThePinnedHandOfAFixedSeed)
{
    platform::GameRandom().Seed(1);
    for (int i = 1; i <= 52; ++i)
        Deck[i] = i;
    table->Deal->click();
    // Card1 .. Card5 are Deck[52], Deck[51], Deck[1], Deck[2], Deck[3] of the
    // deck that seed 1 deals from one in order.
    std::array<int, 5> dealt;
    const auto cards = table->Cards();
    for (std::size_t k = 0; k < 5; ++k)
        dealt[k] = cards[k]->CardNumber();
    // These numbers hold for one exact sequence of draws. A change to the generator, to the
    // shuffle or to the number of draws before the deal gives another hand.
    EXPECT_EQ(dealt, (std::array<int, 5>{25, 43, 28, 39, 47}));
}

TEST(RandomTest, randomizeSeedsFromTheClock)
{
    platform::RandomGenerator a, b;
    // The two are seeded one directly after the other, so the seeds have to differ even over a
    // very short time. Twenty draws are compared because a single one could match by chance.
    a.Randomize();
    b.Randomize();
    std::vector<int> da, db;
    for (int i = 0; i < 20; ++i) {
        da.push_back(a.Random(52));
        db.push_back(b.Random(52));
    }
    EXPECT_NE(da, db);
}

} // namespace
