#include "odds/exact_odds.h"

#include "rules/pay_lines.h"

#include <algorithm>

namespace odds {
namespace {

constexpr int kRanks = 13;
constexpr int kSuits = 4;

// Ascending ranks packed in base 13: a dense key for up to five ranks.
template <std::size_t N> int Key(const std::array<int, N>& sorted)
{
    int key = 0;
    for (const int rank : sorted)
        key = key * kRanks + rank;
    return key;
}

template <std::size_t N> std::array<int, N + 1> With(const std::array<int, N>& sorted, int rank)
{
    std::array<int, N + 1> out{};
    std::size_t i = 0, o = 0;
    while (i < N && sorted[i] <= rank)
        out[o++] = sorted[i++];
    out[o++] = rank;
    while (i < N)
        out[o++] = sorted[i++];
    return out;
}

std::array<int, 3> FirstThree(const SeenClass& seen)
{
    return {seen.ranks[0], seen.ranks[1], seen.ranks[2]};
}

constexpr std::int64_t Choose(int n, int k)
{
    std::int64_t result = 1;
    for (int i = 0; i < k; ++i)
        result = result * (n - i) / (i + 1);
    return result;
}

// The pay line of five ranks, with the cards of mixed suits or all of one.
class RankLines {
public:
    RankLines() : mixed_(kKeys, 0), suited_(kKeys, 0)
    {
        for (int a = 0; a < kRanks; ++a)
            for (int b = a; b < kRanks; ++b)
                for (int c = b; c < kRanks; ++c)
                    for (int d = c; d < kRanks; ++d)
                        for (int e = d; e < kRanks; ++e) {
                            if (a == e) continue; // five of one rank: not in a deck
                            const std::array<int, 5> ranks = {a, b, c, d, e};
                            const int key = Key(ranks);
                            mixed_[std::size_t(key)] = std::uint8_t(rules::Classify(MixedHand(ranks)));
                            if (a < b && b < c && c < d && d < e)
                                suited_[std::size_t(key)] = std::uint8_t(rules::Classify(SuitedHand(ranks)));
                        }
    }
    int Line(const std::array<int, 5>& sorted, bool suited) const
    {
        return (suited ? suited_ : mixed_)[std::size_t(Key(sorted))];
    }

private:
    static constexpr int kKeys = kRanks * kRanks * kRanks * kRanks * kRanks;

    // Cards of one rank take different suits; five different ranks get one
    // card of another suit, so the hand is never a flush.
    static rules::Hand MixedHand(const std::array<int, 5>& ranks)
    {
        rules::Hand cards{};
        int seen[kRanks] = {};
        for (std::size_t i = 0; i < 5; ++i)
            cards[i] = {FCardRankSet(ranks[i]), FCardSuitSet(seen[ranks[i]]++)};
        if (std::all_of(cards.begin(), cards.end(), [](const rules::Card& c) { return c.suit == sClubs; }))
            cards[4].suit = sHearts;
        return cards;
    }
    static rules::Hand SuitedHand(const std::array<int, 5>& ranks)
    {
        rules::Hand cards{};
        for (std::size_t i = 0; i < 5; ++i)
            cards[i] = {FCardRankSet(ranks[i]), sClubs};
        return cards;
    }

    std::vector<std::uint8_t> mixed_, suited_;
};

struct RankCounts {
    int of[kRanks] = {};
    bool distinct = true;
    template <std::size_t N> explicit RankCounts(const std::array<int, N>& ranks)
    {
        for (const int rank : ranks)
            distinct = ++of[rank] == 1 && distinct;
    }
    std::int64_t Sets() const
    {
        std::int64_t sets = 1;
        for (const int n : of)
            sets *= Choose(kSuits, n);
        return sets;
    }
};

void Add(SeenClass& seen, const PayTable& pays, int line, std::int64_t completions)
{
    seen.lines[std::size_t(line)] += completions;
    seen.sum += completions * Payout(pays, line);
}

// Both classes of the ranks (mixed suits always, one suit when the ranks
// differ), with their set counts, completions left to `complete`.
template <std::size_t N, class Complete>
void AddClasses(std::vector<SeenClass>& classes, const std::array<int, N>& ranks, Complete complete)
{
    const RankCounts counts(ranks);
    const std::int64_t suitedSets = counts.distinct ? kSuits : 0;
    for (const bool suited : {false, true}) {
        const std::int64_t sets = suited ? suitedSets : counts.Sets() - suitedSets;
        if (sets == 0) continue;
        SeenClass seen;
        std::copy(ranks.begin(), ranks.end(), seen.ranks.begin());
        seen.size = int(N);
        seen.suited = suited;
        seen.sets = sets;
        complete(seen, counts);
        classes.push_back(seen);
    }
}

} // namespace

Evaluation Evaluate(const PayTable& pays)
{
    const RankLines lines;
    Evaluation result;

    // Four seen cards and each of the 48 fifth cards, rank by rank: of the
    // 4 - n cards of a rank left, one is of the seen suit when the four are
    // suited and the rank is not among them.
    std::vector<int> fourIndex(std::size_t(kRanks * kRanks * kRanks * kRanks) * 2, -1);
    for (int a = 0; a < kRanks; ++a)
        for (int b = a; b < kRanks; ++b)
            for (int c = b; c < kRanks; ++c)
                for (int d = c; d < kRanks; ++d) {
                    const std::array<int, 4> ranks = {a, b, c, d};
                    AddClasses(result.fourCards, ranks, [&](SeenClass& seen, const RankCounts& counts) {
                        for (int x = 0; x < kRanks; ++x) {
                            const int left = kSuits - counts.of[x];
                            const auto five = With(ranks, x);
                            const int flushCards = seen.suited && counts.of[x] == 0 ? 1 : 0;
                            Add(seen, pays, lines.Line(five, false), left - flushCards);
                            if (flushCards) Add(seen, pays, lines.Line(five, true), flushCards);
                        }
                        fourIndex[std::size_t(Key(ranks) * 2 + seen.suited)] = int(result.fourCards.size());
                    });
                }

    // Three seen cards and each unordered pair of the 49 left, by ranks x <= y.
    for (int a = 0; a < kRanks; ++a)
        for (int b = a; b < kRanks; ++b)
            for (int c = b; c < kRanks; ++c) {
                const std::array<int, 3> ranks = {a, b, c};
                AddClasses(result.threeCards, ranks, [&](SeenClass& seen, const RankCounts& counts) {
                    for (int x = 0; x < kRanks; ++x)
                        for (int y = x; y < kRanks; ++y) {
                            const int leftX = kSuits - counts.of[x], leftY = kSuits - counts.of[y];
                            const std::int64_t pairs = x == y ? Choose(leftX, 2) : std::int64_t(leftX) * leftY;
                            const auto five = With(With(ranks, x), y);
                            const int flushPairs = seen.suited && x != y && counts.of[x] == 0 && counts.of[y] == 0;
                            Add(seen, pays, lines.Line(five, false), pairs - flushPairs);
                            if (flushPairs) Add(seen, pays, lines.Line(five, true), flushPairs);
                        }
                });
            }

    TableFigures& figures = result.figures;
    // Each four-card set is seen after 4 of the ordered deals that reach it
    // (any of its cards can be the fourth); each three-card set's 1,176
    // unordered completions are 2,352 ordered ones.
    for (const SeenClass& four : result.fourCards)
        if (four.Rides()) {
            figures.bet2Rides += four.sets;
            figures.returnNumerator += four.sets * 4 * four.sum;
        }
    for (const SeenClass& three : result.threeCards) {
        if (three.Rides()) figures.bet1Rides += three.sets;
        figures.returnNumerator += three.sets * 2 * three.sum * (three.Rides() ? 2 : 1);

        // The final hands by the bets riding on them: each fourth card makes
        // a four-card class whose fifth cards are counted there.
        const RankCounts counts(FirstThree(three));
        const auto addFourth = [&](const SeenClass& four, std::int64_t fourthCards) {
            const int bets = 1 + three.Rides() + four.Rides();
            for (std::size_t line = 0; line < four.lines.size(); ++line)
                figures.finalHandsByBets[std::size_t(bets - 1)][line] += three.sets * fourthCards * four.lines[line];
        };
        for (int x = 0; x < kRanks; ++x) {
            const int left = kSuits - counts.of[x];
            const int key = Key(With(FirstThree(three), x)) * 2;
            const int suitedFourth = three.suited && counts.of[x] == 0 ? 1 : 0;
            if (left - suitedFourth > 0)
                addFourth(result.fourCards[std::size_t(fourIndex[std::size_t(key)])], left - suitedFourth);
            if (suitedFourth) addFourth(result.fourCards[std::size_t(fourIndex[std::size_t(key + 1)])], suitedFourth);
        }
    }
    for (const LineCounts& byLine : figures.finalHandsByBets)
        for (std::size_t line = 0; line < byLine.size(); ++line)
            figures.finalHands[line] += byLine[line];
    return result;
}

} // namespace odds
