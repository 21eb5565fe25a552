// The shuffle's fairness, measured on what the table deals: the game's
// shuffle with the game's generator, each deal going on from the deck the
// one before left, the five cards taken from the entries the table deals.
// Every card must be equally likely at each of the five places, pairs of
// places independent, and each dealt card equally likely to come from any
// entry of the deck before the shuffle. Seeded, so every run deals the same
// hands; one size for every build, which biased shuffles must not pass.
#include "tests/hardening/chi_square.h"

#include "platform/random.h"
#include "rules/deck.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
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

// The five dealt cards, places 1..5, as 0..51, and the entry of the deck
// (0..51) that each held before the shuffle that dealt it.
struct Deal {
    std::array<int, kPlaces> cards{};
    std::array<int, kPlaces> before{};
};

// Pairs of places: the dealer's two cards, two of the player's, and one
// from each end of the deck.
constexpr std::array<std::pair<int, int>, 3> kPairs = {{{0, 1}, {2, 3}, {0, 2}}};

struct Fairness {
    double placeP = 0;                         // 52 x 5 cells
    std::array<double, kPairs.size()> pairP{}; // 52 x 51 cells each
    double beforeP = 0;                        // 52 x 5 cells
    bool cardTwiceInAHand = false;

    bool Fair() const
    {
        bool fair = !cardTwiceInAHand && placeP > kMinPValue && beforeP > kMinPValue;
        for (const double p : pairP)
            fair = fair && p > kMinPValue;
        return fair;
    }
};

// The deals every measurement takes, in every build: enough that the
// shuffle cut to one pass fails by a wide margin (its chi-square comes out
// six times the critical value), few enough for a debug or sanitizer build.
constexpr int kDeals = 20000;

// Pearson's test of `counts`: rows of 52 cells, each row sharing all the
// deals evenly.
double UniformRowsP(const std::vector<std::int64_t>& counts, int rows, const char* what)
{
    const double statistic = ChiSquareStatistic(counts, double(kDeals) / kCards);
    const int df = rows * (kCards - 1);
    const double p = ChiSquarePValue(statistic, df);
    std::printf("%d deals: %s chi-square %.1f (df %d), p = %.4g\n", kDeals, what, statistic, df, p);
    return p;
}

// Counts kDeals deals from `deal` and tests them; prints the statistics.
Fairness Measure(const std::function<Deal()>& deal)
{
    Fairness result;
    std::vector<std::int64_t> byPlace(kPlaces * kCards, 0), byBefore(kPlaces * kCards, 0);
    std::vector<std::vector<std::int64_t>> byPair(kPairs.size(), std::vector<std::int64_t>(kCards * kCards, 0));
    for (int n = 0; n < kDeals; ++n) {
        const Deal d = deal();
        for (int k = 0; k < kPlaces; ++k) {
            ++byPlace[std::size_t(k * kCards + d.cards[std::size_t(k)])];
            ++byBefore[std::size_t(k * kCards + d.before[std::size_t(k)])];
        }
        for (std::size_t p = 0; p < kPairs.size(); ++p)
            ++byPair[p][std::size_t(d.cards[std::size_t(kPairs[p].first)] * kCards +
                                    d.cards[std::size_t(kPairs[p].second)])];
    }
    result.placeP = UniformRowsP(byPlace, kPlaces, "cards by place");
    result.beforeP = UniformRowsP(byBefore, kPlaces, "entries before the shuffle by place");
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
        const double statistic = ChiSquareStatistic(offDiagonal, double(kDeals) / (kCards * (kCards - 1)));
        result.pairP[p] = ChiSquarePValue(statistic, df);
        std::printf("places %d and %d: chi-square %.1f (df %d), p = %.4g\n", kPairs[p].first + 1, kPairs[p].second + 1,
                    statistic, df, result.pairP[p]);
    }
    std::fflush(stdout);
    return result;
}

// Deals as the table does: rules::Shuffle with `random` on a deck that is
// filled in order once and then permuted from deal to deal, the five cards
// taken from the dealt entries.
template <class Generator> std::function<Deal()> TableDeals(Generator& random)
{
    auto deck = std::make_shared<rules::DeckArray>();
    for (int i = 1; i <= rules::DeckArray::kSize; ++i)
        (*deck)[i] = i;
    return [deck, &random] {
        std::array<int, kCards + 1> entryOf{}; // card number -> entry, before the shuffle
        for (int i = 1; i <= rules::DeckArray::kSize; ++i)
            entryOf[std::size_t((*deck)[i])] = i;
        rules::Shuffle(random, *deck);
        Deal d;
        for (std::size_t k = 0; k < kPlaces; ++k) {
            const int card = (*deck)[rules::kDealtEntries[k]];
            d.cards[k] = card - 1;
            d.before[k] = entryOf[std::size_t(card)] - 1;
        }
        return d;
    };
}

TEST(FairnessTest, everyCardIsEquallyLikelyAtEveryPlaceFromAnyEntryAndPairsOfPlacesAreIndependent)
{
    platform::RandomGenerator random;
    random.Seed(kSeed);
    std::printf("seed %llu\n", static_cast<unsigned long long>(kSeed));
    const Fairness fairness = Measure(TableDeals(random));
    EXPECT_FALSE(fairness.cardTwiceInAHand);
    EXPECT_GT(fairness.placeP, kMinPValue);
    EXPECT_GT(fairness.beforeP, kMinPValue);
    for (std::size_t p = 0; p < kPairs.size(); ++p)
        EXPECT_GT(fairness.pairP[p], kMinPValue) << "places " << kPairs[p].first + 1 << " and " << kPairs[p].second + 1;
}

// The game's generator for the first pass of every shuffle; after it, each
// draw names the entry being exchanged, so the other 99 passes leave the
// deck as it is: the game's shuffle cut to one pass.
class OnePassOnly {
public:
    explicit OnePassOnly(std::uint64_t seed) { random_.Seed(seed); }
    int Random(int bound)
    {
        const int draw = draws_++ % (rules::kShufflePasses * rules::DeckArray::kSize);
        return draw < rules::DeckArray::kSize ? random_.Random(bound) : draw % rules::DeckArray::kSize;
    }

private:
    platform::RandomGenerator random_;
    int draws_ = 0;
};

// One pass of "swap each card with any card" from a fresh deck each time:
// 52^52 equally likely paths cannot share out evenly over 52! orders.
Deal OnePassFromAFreshDeck(std::mt19937_64& random)
{
    std::array<int, kCards> deck{};
    for (int i = 0; i < kCards; ++i)
        deck[std::size_t(i)] = i;
    for (int i = 0; i < kCards; ++i)
        std::swap(deck[std::size_t(i)], deck[std::uniform_int_distribution<std::size_t>(0, kCards - 1)(random)]);
    Deal d;
    d.cards = {deck[51], deck[50], deck[0], deck[1], deck[2]};
    d.before = d.cards; // a card's number is its entry in a fresh deck
    return d;
}

// The same measurement of shuffles known to be biased must find them out,
// or the test above could not catch a shuffle as bad.
TEST(FairnessTest, theMeasurementCatchesBiasedShuffles)
{
    OnePassOnly onePass(kSeed);
    std::mt19937_64 random(kSeed);
    const struct {
        const char* what;
        std::function<Deal()> deal;
    } cases[] = {
        // Each deal nearly fair on its own, but what the deal before left
        // shows through: only where the cards lay before tells.
        {"the game's shuffle cut to one pass", TableDeals(onePass)},
        // Biased at every place.
        {"one pass from a fresh deck", [&] { return OnePassFromAFreshDeck(random); }},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Measure(c.deal).Fair()) << c.what;
}

} // namespace
