// The shuffle's fairness, measured through the table's own ShuffleDeck: every
// card equally likely at each of the five dealt places, and pairs of places
// independent. Seeded, so every run deals the same hands.
#include "tests/game/table_fixture.h"
#include "tests/hardening/chi_square.h"
#include "tests/support/qt_printers.h"

#include "platform/random.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using hardening::ChiSquarePValue;
using hardening::ChiSquareStatistic;

constexpr int kCards = 52;
constexpr int kPlaces = 5;
constexpr double kMinPValue = 0.001;
constexpr std::uint64_t kSeed = 20240611;

TEST(ChiSquareTest, pValuesMatchPublishedCriticalValues)
{
    const struct {
        double statistic;
        double df;
        double p;
    } cases[] = {
        {3.841459, 1, 0.05},  {6.634897, 1, 0.01},  {23.20925, 10, 0.01}, {149.4493, 100, 0.001},
        {67.50481, 50, 0.05}, {36.19087, 19, 0.01}, {0.0, 7, 1.0},        {2.0, 2, 0.36787944},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ChiSquarePValue(c.statistic, c.df), c.p, c.p * 1e-4)
            << "chi-square " << c.statistic << " with " << c.df << " degrees of freedom";
}

// For an even number of degrees of freedom 2k the tail is a Poisson sum:
// Q(k, x) = e^-x (1 + x + x^2/2! + ... + x^(k-1)/(k-1)!). That checks the
// continued fraction at the sizes the fairness test uses.
TEST(ChiSquareTest, largeEvenDegreesOfFreedomMatchThePoissonSum)
{
    const auto poissonTail = [](int k, double x) {
        double logTerm = -x; // log of e^-x x^i / i!
        double sum = 0.0;
        for (int i = 0; i < k; ++i) {
            sum += std::exp(logTerm);
            logTerm += std::log(x) - std::log(i + 1.0);
        }
        return sum;
    };
    for (const int df : {256, 2652}) {
        for (const double ratio : {0.9, 1.0, 1.05, 1.1}) {
            const double statistic = df * ratio;
            const double expected = poissonTail(df / 2, statistic / 2);
            EXPECT_NEAR(ChiSquarePValue(statistic, df), expected, expected * 1e-9 + 1e-300)
                << "df " << df << ", chi-square " << statistic;
        }
    }
}

// The five dealt cards, places 1..5, as 0..51.
using Hand = std::array<int, kPlaces>;

// Pairs of places: the dealer's two cards, two of the player's, and one
// from each end of the deck.
constexpr std::array<std::pair<int, int>, 3> kPairs = {{{0, 1}, {2, 3}, {0, 2}}};

struct Fairness {
    double placeP = 0;                         // 52 x 5 cells
    std::array<double, kPairs.size()> pairP{}; // 52 x 51 cells each
    bool cardTwiceInAHand = false;
};

// Counts `deals` hands from `deal` and tests them; prints the statistics.
Fairness Measure(int deals, const std::function<Hand()>& deal)
{
    Fairness result;
    std::vector<std::int64_t> byPlace(kPlaces * kCards, 0);
    std::vector<std::vector<std::int64_t>> byPair(kPairs.size(), std::vector<std::int64_t>(kCards * kCards, 0));
    for (int n = 0; n < deals; ++n) {
        const Hand cards = deal();
        for (int k = 0; k < kPlaces; ++k)
            ++byPlace[std::size_t(k * kCards + cards[std::size_t(k)])];
        for (std::size_t p = 0; p < kPairs.size(); ++p)
            ++byPair[p]
                    [std::size_t(cards[std::size_t(kPairs[p].first)] * kCards + cards[std::size_t(kPairs[p].second)])];
    }
    const double placeStatistic = ChiSquareStatistic(byPlace, double(deals) / kCards);
    result.placeP = ChiSquarePValue(placeStatistic, kPlaces * (kCards - 1));
    std::printf("%d deals: cards by place chi-square %.1f (df %d), p = %.4g\n", deals, placeStatistic,
                kPlaces * (kCards - 1), result.placeP);
    for (std::size_t p = 0; p < kPairs.size(); ++p) {
        // One card is never at two places: the diagonal stays empty and the
        // other 52 x 51 cells share the deals.
        std::vector<std::int64_t> offDiagonal;
        for (int a = 0; a < kCards; ++a) {
            for (int b = 0; b < kCards; ++b) {
                const std::int64_t count = byPair[p][std::size_t(a * kCards + b)];
                if (a == b)
                    result.cardTwiceInAHand = result.cardTwiceInAHand || count != 0;
                else
                    offDiagonal.push_back(count);
            }
        }
        const int df = kCards * (kCards - 1) - 1;
        const double statistic = ChiSquareStatistic(offDiagonal, double(deals) / (kCards * (kCards - 1)));
        result.pairP[p] = ChiSquarePValue(statistic, df);
        std::printf("places %d and %d: chi-square %.1f (df %d), p = %.4g\n", kPairs[p].first + 1, kPairs[p].second + 1,
                    statistic, df, result.pairP[p]);
    }
    std::fflush(stdout);
    return result;
}

class FairnessTest : public TableTest {
protected:
    FairnessTest() : TableTest(Start::Later) {}

    // ShuffleDeck redraws the five card pictures on every deal, so a debug
    // build manages about 1,500 deals a second and a sanitizer build a third
    // of that: a million deals are dealt only by an optimised build, the
    // others deal what fits in about a minute. PELLOWAY_FAIRNESS_DEALS sets
    // any other count, for a longer run on demand.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr int kDefaultDeals = 25000;
#elif defined(__OPTIMIZE__)
    static constexpr int kDefaultDeals = 1000000;
#else
    static constexpr int kDefaultDeals = 80000;
#endif
    static int Deals()
    {
        bool ok = false;
        const int deals = qEnvironmentVariableIntValue("PELLOWAY_FAIRNESS_DEALS", &ok);
        return ok && deals > 0 ? deals : kDefaultDeals;
    }
};

TEST_F(FairnessTest, everyCardIsEquallyLikelyAtEveryPlaceAndPairsOfPlacesAreIndependent)
{
    StartGame();
    platform::GameRandom().Seed(kSeed);
    std::printf("seed %llu\n", static_cast<unsigned long long>(kSeed));
    const Fairness fairness = Measure(Deals(), [this] {
        table->ShuffleDeck();
        Hand cards{};
        const auto images = table->Cards();
        for (std::size_t k = 0; k < cards.size(); ++k)
            cards[k] = images[k]->CardNumber() - 1;
        return cards;
    });
    EXPECT_FALSE(fairness.cardTwiceInAHand);
    EXPECT_GT(fairness.placeP, kMinPValue);
    for (std::size_t p = 0; p < kPairs.size(); ++p)
        EXPECT_GT(fairness.pairP[p], kMinPValue) << "places " << kPairs[p].first + 1 << " and " << kPairs[p].second + 1;
    EXPECT_TRUE(errors.texts.isEmpty());
}

// The same measurement, as many deals, on a shuffle known to be biased: one
// pass of "swap each card with any card" (52^52 equally likely paths cannot
// share out evenly over 52! orders). It must be caught, or the test above
// could not catch a shuffle as bad.
TEST_F(FairnessTest, theMeasurementCatchesTheOnePassSwapShuffle)
{
    std::mt19937_64 random(kSeed);
    std::array<int, kCards> deck{};
    const Fairness fairness = Measure(Deals(), [&] {
        for (int i = 0; i < kCards; ++i)
            deck[std::size_t(i)] = i;
        for (int i = 0; i < kCards; ++i)
            std::swap(deck[std::size_t(i)], deck[std::uniform_int_distribution<std::size_t>(0, kCards - 1)(random)]);
        return Hand{deck[51], deck[50], deck[0], deck[1], deck[2]};
    });
    EXPECT_LT(fairness.placeP, kMinPValue);
}

} // namespace
