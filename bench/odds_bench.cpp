// How fast the exact figures of one pay table come out, against the plain
// enumeration of every ordered deal (22,100 three-card sets x 49 fourth x 48
// fifth cards, each hand classified by the game's predicates), in paired
// rounds of the same run; both must agree to the last digit first. Also the
// CPU time of one piece of advice on three cards, the slower kind.
//
//   pelloway-bench-odds [--rounds N]
#include "bench/plain_odds.h"
#include "bench/probe.h"
#include "bench/report.h"
#include "odds/advice.h"
#include "odds/exact_odds.h"

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

const odds::PayTable kDefault = {1, 2, 3, 5, 8, 11, 50, 100, 200};
// The exact computation takes about a thousandth of the plain one, so each
// round times it this many times over and divides.
constexpr int kExactRepeats = 50;
constexpr int kAdvices = 2000;

volatile std::int64_t sink;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "pelloway-bench-odds: %s\n", what.c_str());
    std::exit(EXIT_FAILURE);
}

double PlainSeconds(odds::TableFigures& figures)
{
    const std::int64_t start = bench::ProcessCpuNs();
    figures = bench::PlainFigures(kDefault, rules::Classify);
    return double(bench::ProcessCpuNs() - start) / 1e9;
}

double ExactSeconds(odds::TableFigures& figures)
{
    const std::int64_t start = bench::ProcessCpuNs();
    for (int i = 0; i < kExactRepeats; ++i)
        figures = odds::Evaluate(kDefault).figures;
    return double(bench::ProcessCpuNs() - start) / 1e9 / kExactRepeats;
}

// Microseconds of CPU time per piece of advice on three random cards.
double AdviceMicroseconds()
{
    std::mt19937 pick(2026);
    std::vector<int> deck(52);
    for (int i = 0; i < 52; ++i)
        deck[std::size_t(i)] = i;
    std::vector<std::vector<rules::Card>> hands;
    for (int n = 0; n < kAdvices; ++n) {
        std::shuffle(deck.begin(), deck.end(), pick);
        std::vector<rules::Card> seen;
        for (std::size_t i = 0; i < 3; ++i)
            seen.push_back({FCardRankSet(deck[i] % 13), FCardSuitSet(deck[i] / 13)});
        hands.push_back(seen);
    }
    std::int64_t sum = 0;
    const std::int64_t start = bench::ProcessCpuNs();
    for (const auto& seen : hands)
        sum += odds::Advise(seen, kDefault).expectation.numerator;
    const double elapsed = double(bench::ProcessCpuNs() - start);
    sink = sum;
    return elapsed / 1e3 / kAdvices;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = bench::RoundsOption(argc, argv, 5, "pelloway-bench-odds");
    if (rounds == 0) return 2;
    std::vector<double> ratios, plainTimes, exactTimes;
    for (int round = 0; round < rounds; ++round) {
        odds::TableFigures plain, exact;
        const double plainTime = PlainSeconds(plain);
        const double exactTime = ExactSeconds(exact);
        if (!(exact == plain)) Fail("the exact figures differ from the plain enumeration");
        plainTimes.push_back(plainTime);
        exactTimes.push_back(exactTime);
        ratios.push_back(exactTime / plainTime);
    }
    const double ratio = bench::Median(ratios);
    bench::PrintRow("odds: the exact figures of the default pay table, CPU time: game = odds::Evaluate (classes of "
                    "seen cards, a table of five ranks), baseline = plain enumeration of every ordered deal, "
                    "52 million hands classified (median ratio of " +
                        std::to_string(rounds) + " paired rounds)",
                    bench::Format("%.2f ms", bench::Median(exactTimes) * 1e3),
                    bench::Format("%.0f ms", bench::Median(plainTimes) * 1e3), bench::Format("%.5f×", ratio), "≤ 0.02×",
                    bench::MetIf(ratio <= 0.02));
    const double advice = AdviceMicroseconds();
    bench::PrintRow("odds: advice on three cards (1,176 completions classified), CPU time per call (mean of " +
                        std::to_string(kAdvices) + ")",
                    bench::Format("%.0f µs", advice), "—", "—", "< 1000 µs", bench::MetIf(advice < 1000));
    bench::PrintNote("odds: the plain enumeration and odds::Evaluate agree to the last digit on the return, both "
                     "ride counts and every final hand by bets riding");
    return EXIT_SUCCESS;
}
