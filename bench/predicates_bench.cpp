// How fast the game's nine hand predicates classify every five-card hand,
// against a classifier that counts ranks and suits, over the same hands in
// the same run. Both must agree on every hand before anything is timed.
//
//   pelloway-bench-predicates [--rounds N]
#include "bench/counting_classifier.h"
#include "bench/probe.h"
#include "bench/report.h"

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kAllHands = 2'598'960;

// Where the passes leave their sums, so the work is not optimised away.
volatile unsigned sink;

// Every hand once, in a shuffled order and each in a shuffled arrangement,
// so that neither classifier gets a pattern the table would never deal.
std::vector<rules::Hand> AllHands()
{
    const auto card = [](int index) { return rules::Card{FCardRankSet(index % 13), FCardSuitSet(index / 13)}; };
    std::vector<rules::Hand> hands;
    hands.reserve(kAllHands);
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e)
                        hands.push_back({card(a), card(b), card(c), card(d), card(e)});
    std::mt19937 shuffle(20240601);
    for (rules::Hand& h : hands)
        std::shuffle(h.begin(), h.end(), shuffle);
    std::shuffle(hands.begin(), hands.end(), shuffle);
    return hands;
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "pelloway-bench-predicates: %s\n", what.c_str());
    std::exit(EXIT_FAILURE);
}

void CheckAgreement(const std::vector<rules::Hand>& hands)
{
    if (hands.size() != kAllHands) Fail("wrong number of hands");
    long long royal = 0, flushes = 0, straights = 0;
    for (const rules::Hand& h : hands) {
        const unsigned game = bench::ClassifyWithPredicates(h);
        if (game != bench::ClassifyByCounting(h)) Fail("the two classifiers disagree on a hand");
        royal += (game & bench::kRoyalFlush) != 0;
        flushes += (game & bench::kFlush) != 0;
        straights += (game & bench::kStraight) != 0;
    }
    // The known numbers, straight flushes included in both of the others.
    if (royal != 4 || flushes != 5148 || straights != 10240) Fail("the classifiers miscount the known hands");
}

// Seconds of CPU time for one pass over every hand.
template <class Classify> double Pass(const std::vector<rules::Hand>& hands, Classify classify)
{
    const std::int64_t start = bench::ProcessCpuNs();
    unsigned sum = 0;
    for (const rules::Hand& h : hands)
        sum += classify(h);
    const std::int64_t elapsed = bench::ProcessCpuNs() - start;
    sink = sum;
    return double(elapsed) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = bench::RoundsOption(argc, argv, 7, "pelloway-bench-predicates");
    if (rounds == 0) return 2;
    const std::vector<rules::Hand> hands = AllHands();
    CheckAgreement(hands);
    std::vector<double> game, counting;
    for (int round = 0; round < rounds; ++round) {
        game.push_back(Pass(hands, bench::ClassifyWithPredicates));
        counting.push_back(Pass(hands, bench::ClassifyByCounting));
    }
    const double gameRate = kAllHands / bench::Median(game) / 1e6;
    const double countingRate = kAllHands / bench::Median(counting) / 1e6;
    bench::PrintRow("hand predicates: all 2,598,960 hands, nine predicates each, Mhands/s of CPU time: game = the "
                    "predicates, baseline = a counting classifier (median of " +
                        std::to_string(rounds) + " passes)",
                    bench::Format("%.1f M/s", gameRate), bench::Format("%.1f M/s", countingRate),
                    bench::Ratio(gameRate, countingRate), "—", bench::Met::NoGoal);
    return EXIT_SUCCESS;
}
