/*
 * Turns the ride or pull-back result of every seen class into short indented advice. Each class is
 * reduced to a few features, and a fixed tree of named kinds, one for three cards and one for
 * four, sorts the classes by those features. Describe walks the tree from the general to the
 * particular and stops as soon as one line settles a kind, so detail appears only where hands of a
 * kind differ. The expectations must already be in the evaluation, since only the sign of each
 * class's sum is read here.
 */
#include "odds/strategy_chart.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace odds {
namespace {

// Rank ordinals count from the two as 0, so the ace is 12 and the ranks fit a 13-entry count.
constexpr int kAce = 12;
constexpr int kTen = 8; // rTen: a pair of it or better pays

// What a player sees in a class of seen cards.
struct Features {
    int size = 0;
    bool suited = false;
    int most = 1;      // the most cards of one rank
    int pairs = 0;     // ranks held twice or more
    int pairRank = -1; // the rank of a single pair
    int high = 0;      // cards of ten or better
    // For cards of different ranks: the fewest missing ranks inside a run of
    // five that holds them all (the ace low or high), -1 when none does, and
    // how many runs of five hold them all.
    int gaps = -1;
    int runs = 0;
    bool aceLow = false;
};

// The counts by rank hold for any hand, but runs, gaps and aceLow are worked out only for
// different ranks. A hand with a pair keeps runs 0 and gaps -1, so a test on them means something
// only once pairs are ruled out.
Features FeaturesOf(const SeenClass& seen)
{
    Features f;
    f.size = seen.size;
    f.suited = seen.suited;
    int count[13] = {};
    for (int i = 0; i < seen.size; ++i)
        ++count[seen.ranks[std::size_t(i)]];
    for (int rank = 0; rank < 13; ++rank) {
        f.most = std::max(f.most, count[rank]);
        if (count[rank] >= 2) {
            ++f.pairs;
            // With two pairs the higher rank overwrites the lower, so the trees read pairRank only
            // where there is a single pair.
            f.pairRank = rank;
        }
        if (rank >= kTen) f.high += count[rank];
    }
    if (f.most > 1) return f;
    // Runs of five by their lowest card, -1 standing for the ace low.
    for (int low = -1; low <= kAce - 4; ++low) {
        // A run counts when all the seen cards lie in its five ranks. 5-6-7-8 fits in 4 to 8 and 5
        // to 9, so runs is 2; J-Q-K-A fits only in 10 to A, and A-2-3-4 only in A to 5, so each
        // has 1.
        int held = 0;
        for (int i = 0; i < seen.size; ++i) {
            const int rank = seen.ranks[std::size_t(i)];
            const int value = rank == kAce && low == -1 ? -1 : rank;
            held += value >= low && value <= low + 4;
        }
        if (held == seen.size) ++f.runs;
    }
    // Gaps as the player counts them: missing ranks between the lowest and
    // the highest card, with the ace taken low when that is closer.
    int lowest = seen.ranks[0], highest = seen.ranks[std::size_t(seen.size - 1)];
    // The ranks ascend, so an ace is last and the card before it is the highest of the others. If
    // that is a five or lower (ordinal 3), the ace counts as -1: A-2-5 spans -1 to 3, which is
    // five ranks for three cards and so 2 gaps.
    if (highest == kAce && seen.size > 1 && seen.ranks[std::size_t(seen.size - 2)] <= 3) {
        f.aceLow = true;
        highest = seen.ranks[std::size_t(seen.size - 2)];
        lowest = -1;
    }
    // A run that holds the cards limits their span to five ranks, so gaps lies between 0 and 5 -
    // size. 9-J-K gives 11 - 7 + 1 - 3 = 2.
    if (f.runs > 0) f.gaps = highest - lowest + 1 - seen.size;
    return f;
}

std::string RankName(int rank)
{
    static const char* const kNames[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    return kNames[rank];
}

// Suits are not written. That stays unambiguous because the trees part suited from mixed hands
// before any list of patterns is made, so no two classes in one list share a text.
std::string Pattern(const SeenClass& seen)
{
    const Features f = FeaturesOf(seen);
    std::vector<int> ranks(seen.ranks.begin(), seen.ranks.begin() + seen.size);
    // Rotating through reverse iterators brings the last card to the front, so a low ace reads
    // "A-2-3" and not "2-3-A".
    if (f.aceLow) std::rotate(ranks.rbegin(), ranks.rbegin() + 1, ranks.rend());
    std::string text;
    for (const int rank : ranks) {
        if (!text.empty()) text += '-';
        text += RankName(rank);
    }
    return text;
}

std::string Plural(int n, const std::string& one, const std::string& many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A kind of hand in the tree. A child is tested only on hands its parent already holds, so its
// test may rely on the parent's. When byHighCards is set, the index of a child must equal its
// number of high cards, because HighCardThreshold reports that index as the count.
struct Node {
    std::string label;
    std::function<bool(const Features&)> holds;
    std::vector<Node> children;
    bool byHighCards = false; // the children split by high cards, none first
};

// Children by the number of high cards, 0 .. size.
std::vector<Node> ByHighCards(int size, const std::string& prefix = "")
{
    // Built in ascending order from zero, so that index and number of high cards agree.
    std::vector<Node> nodes;
    for (int h = 0; h <= size; ++h)
        nodes.push_back({prefix + "with " + (h == 0 ? std::string("no") : std::to_string(h)) +
                             (h == 1 ? " high card" : " high cards"),
                         [h](const Features& f) { return f.high == h; },
                         {}});
    return nodes;
}

std::vector<Node> ByGapsThenHighCards(int size)
{
    std::vector<Node> nodes;
    // Three cards inside a run of five leave at most two ranks missing, so size 3 yields "in a
    // row", "1 gap" and "2 gaps".
    for (int g = 0; g <= 5 - size; ++g)
        nodes.push_back({g == 0 ? std::string("in a row") : Plural(g, "gap", "gaps"),
                         [g](const Features& f) { return f.gaps == g; }, ByHighCards(size), true});
    return nodes;
}

// The top kinds exclude each other and together cover every three-card class, so each class is
// described once. Three cards cannot hold two pairs, so most == 2 is enough to make pairRank the
// rank of the pair.
std::vector<Node> ThreeCardTree()
{
    const auto noPair = [](const Features& f) { return f.most == 1; };
    return {
        {"three of a kind", [](const Features& f) { return f.most == 3; }, {}},
        {"a pair",
         [](const Features& f) { return f.most == 2; },
         {{"a pair of 10s or better", [](const Features& f) { return f.pairRank >= kTen; }, {}},
          {"a pair of 2s to 9s", [](const Features& f) { return f.pairRank < kTen; }, {}}}},
        {"three cards of one suit",
         [noPair](const Features& f) { return noPair(f) && f.suited; },
         {{"three to a straight flush", [](const Features& f) { return f.runs > 0; }, ByGapsThenHighCards(3)},
          {"no straight possible", [](const Features& f) { return f.runs == 0; }, ByHighCards(3), true}}},
        {"three cards of mixed suits, no pair",
         [noPair](const Features& f) { return noPair(f) && !f.suited; },
         {{"three to a straight", [](const Features& f) { return f.runs > 0; }, ByGapsThenHighCards(3)},
          {"no straight possible", [](const Features& f) { return f.runs == 0; }, ByHighCards(3), true}}},
    };
}

// As with three cards, each class falls under exactly one top kind. Here most == 2 can also mean
// two pairs, so the number of pairs must be tested as well.
std::vector<Node> FourCardTree()
{
    const auto noPair = [](const Features& f) { return f.most == 1; };
    // Four different ranks fit in at most two runs of five. Two runs means four in a row with room
    // at both ends, as in 5-6-7-8; a gap or an ace at the end leaves one.
    const auto straightDraws = [](int size) {
        return std::vector<Node>{{"open-ended (either end fills it)", [](const Features& f) { return f.runs == 2; },
                                  ByHighCards(size), true},
                                 {"inside or at the ace (one rank fills it)",
                                  [](const Features& f) { return f.runs == 1; }, ByHighCards(size), true}};
    };
    return {
        {"four of a kind", [](const Features& f) { return f.most == 4; }, {}},
        {"three of a kind", [](const Features& f) { return f.most == 3; }, {}},
        {"two pair", [](const Features& f) { return f.most == 2 && f.pairs == 2; }, {}},
        {"one pair",
         [](const Features& f) { return f.most == 2 && f.pairs == 1; },
         {{"a pair of 10s or better", [](const Features& f) { return f.pairRank >= kTen; }, {}},
          {"a pair of 2s to 9s", [](const Features& f) { return f.pairRank < kTen; }, {}}}},
        {"four to a flush",
         [noPair](const Features& f) { return noPair(f) && f.suited; },
         {{"four to a straight flush", [](const Features& f) { return f.runs > 0; }, straightDraws(4)},
          {"no straight possible", [](const Features& f) { return f.runs == 0; }, ByHighCards(4)}}},
        {"four cards of mixed suits, no pair",
         [noPair](const Features& f) { return noPair(f) && !f.suited; },
         {{"four to a straight", [](const Features& f) { return f.runs > 0; }, straightDraws(4)},
          {"no straight possible", [](const Features& f) { return f.runs == 0; }, ByHighCards(4), true}}},
    };
}

constexpr std::size_t kMostPatterns = 8;

// Lists at most kMostPatterns hands and counts the rest: ten patterns give eight and then "and 2
// more".
std::string ListOf(const std::vector<std::string>& patterns)
{
    std::string text;
    for (std::size_t i = 0; i < patterns.size() && i < kMostPatterns; ++i)
        text.append(i ? ", " : "").append(patterns[i]);
    if (patterns.size() > kMostPatterns) text += " and " + std::to_string(patterns.size() - kMostPatterns) + " more";
    return text;
}

std::vector<const SeenClass*> MembersOf(const Node& node, const std::vector<const SeenClass*>& members)
{
    std::vector<const SeenClass*> in;
    for (const SeenClass* seen : members)
        if (node.holds(FeaturesOf(*seen))) in.push_back(seen);
    return in;
}

// "with at least k high cards" when exactly the hands with k or more ride.
std::optional<int> HighCardThreshold(const Node& node, const std::vector<const SeenClass*>& members)
{
    // Without the flag a child's index says nothing about high cards, so no threshold may be read
    // from it.
    if (!node.byHighCards) return std::nullopt;
    std::optional<int> threshold;
    for (std::size_t h = 0; h < node.children.size(); ++h) {
        const auto in = MembersOf(node.children[h], members);
        const auto riding = std::count_if(in.begin(), in.end(), [](const SeenClass* s) { return s->Rides(); });
        // A count that no hand has neither sets nor breaks a threshold.
        if (in.empty()) continue;
        // The rule fits only if each count rides or pulls back as a whole, and no pulling count
        // follows a riding one. Pulling at 0 and 1 and riding at 2 and 3 gives 2; riding at 1 but
        // pulling at 2 gives none.
        if (riding != 0 && std::size_t(riding) != in.size()) return std::nullopt;
        if (riding == 0 && threshold) return std::nullopt;
        if (riding != 0 && !threshold) threshold = int(h);
    }
    return threshold;
}

// Adds the shortest true account of a kind, trying in turn one line for all, a high-card
// threshold, the children, and finally a list of hands. `members` must already be narrowed to the
// node's own hands.
void Describe(const Node& node, const std::vector<const SeenClass*>& members, int depth,
              std::vector<std::string>& lines)
{
    std::vector<const SeenClass*> riding;
    for (const SeenClass* seen : members)
        if (seen->Rides()) riding.push_back(seen);
    // A kind that never rides gets no line, so what the chart leaves out is pulled back. This must
    // come before the comparison of sizes, where a kind without members would otherwise pass as
    // riding throughout.
    if (riding.empty()) return;
    const std::string indent(std::size_t(depth) * 2, ' ');
    if (riding.size() == members.size()) {
        lines.push_back(indent + "- " + node.label + ": ride");
        return;
    }
    if (const auto threshold = HighCardThreshold(node, members)) {
        lines.push_back(indent + "- " + node.label + ": ride with " +
                        (*threshold == 1 ? std::string("a high card or more")
                                         : "at least " + std::to_string(*threshold) + " high cards"));
        return;
    }
    if (!node.children.empty()) {
        lines.push_back(indent + "- " + node.label + ":");
        for (const Node& child : node.children)
            Describe(child, MembersOf(child, members), depth + 1, lines);
        return;
    }
    // Name the smaller side by ranks.
    std::vector<std::string> ride, pull;
    // Only a kind without children gets here, and it has hands on both sides, so neither list is
    // empty. On a tie the riding hands are named.
    for (const SeenClass* seen : members)
        (seen->Rides() ? ride : pull).push_back(Pattern(*seen));
    if (ride.size() <= pull.size())
        lines.push_back(indent + "- " + node.label + ": ride only " + ListOf(ride));
    else
        lines.push_back(indent + "- " + node.label + ": ride, except " + ListOf(pull));
}

std::vector<std::string> Chart(const std::vector<Node>& tree, const std::vector<SeenClass>& classes)
{
    std::vector<std::string> lines;
    for (const Node& node : tree) {
        std::vector<const SeenClass*> members;
        // The pointers refer to elements of `classes`, which must stay unchanged while the tree is
        // walked; the finished lines hold only text.
        for (const SeenClass& seen : classes)
            if (node.holds(FeaturesOf(seen))) members.push_back(&seen);
        Describe(node, members, 0, lines);
    }
    // Reached when no class rides, so the player gets an instruction and not an empty chart.
    if (lines.empty()) lines.push_back("- nothing: always pull back");
    return lines;
}

} // namespace

StrategyChart ChartOf(const Evaluation& evaluation)
{
    return {Chart(ThreeCardTree(), evaluation.threeCards), Chart(FourCardTree(), evaluation.fourCards)};
}

} // namespace odds
