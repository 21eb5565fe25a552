#include "tools/odds/odds_report.h"

#include "odds/strategy_chart.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <iomanip>

namespace odds_cli {
namespace {

using odds::Fraction;
using odds::ToDecimal;

// Cross-multiplies over the product of the denominators, so nothing is rounded: 1/4 + 1/2 is
// passed on as (1 * 2 + 1 * 4) / 8 = 6/8.
Fraction Add(const Fraction& a, const Fraction& b)
{
    return Fraction::Of(a.numerator * b.denominator + b.numerator * a.denominator, a.denominator * b.denominator);
}

// Figures derived from the exact counts, each still exact.
struct Derived {
    Fraction perHand;    // the expected result of a hand, in bets
    Fraction houseEdge;  // percent of one bet
    Fraction betPerHand; // bets on the table at the end of a hand
    Fraction bet1Share, bet2Share;
};

Derived DerivedOf(const odds::TableFigures& f)
{
    Derived d;
    d.perHand = Fraction::Of(f.returnNumerator, odds::kOrderedDeals);
    // The house wins what the player loses, hence the minus sign: a return of -1/50 bet per hand
    // is an edge of 2 percent, and a table that favours the player gives a negative edge.
    d.houseEdge = Fraction::Of(-100 * f.returnNumerator, odds::kOrderedDeals);
    d.bet1Share = Fraction::Of(f.bet1Rides, odds::kThreeCardSets);
    d.bet2Share = Fraction::Of(f.bet2Rides, odds::kFourCardSets);
    // Bet 3 always rides and counts as one whole bet; the others add the share of hands on which
    // they stay: shares of 1/10 and 1/5 give 1 + 1/10 + 1/5 = 13/10.
    d.betPerHand = Add(Add({1, 1}, d.bet1Share), d.bet2Share);
    return d;
}

// A comma goes in where the digits left are a multiple of three: 22100 has five, so it falls
// before index 2 and gives 22,100. n must not be negative, as a minus sign would count as a digit.
std::string Grouped(std::int64_t n)
{
    std::string digits = std::to_string(n), text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

// Multiplies by 100 before rounding, so the two decimals are those of the percentage: 1/8 goes in
// as 100/8.
std::string Percent(const Fraction& share)
{
    return ToDecimal(Fraction::Of(share.numerator * 100, share.denominator), 2) + "%";
}

Fraction OfDeals(std::int64_t deals)
{
    return Fraction::Of(deals, odds::kOrderedDeals);
}

// What the bets riding on hands of a line win, per hand dealt.
Fraction LineReturn(const odds::TableFigures& f, const odds::PayTable& pays, int line)
{
    // Index 0 stands for one bet riding, hence the weight bets + 1: 10 deals with two bets on a
    // line paying 5 add 10 * 2 * 5 = 100. The sum stays whole until the one division at the end.
    std::int64_t won = 0;
    for (std::size_t bets = 0; bets < 3; ++bets)
        won += f.finalHandsByBets[bets][std::size_t(line)] * std::int64_t(bets + 1) * odds::Payout(pays, line);
    return OfDeals(won);
}

constexpr int kJsonDigits = 12;

// A figure rounded to `digits` decimals, as a JSON number; read back in the
// C locale whatever the player's, so "0.5" is a half.
QJsonValue JsonNumber(const Fraction& value, int digits = kJsonDigits)
{
    if (value.numerator == 0) return 0;
    return QByteArray::fromStdString(ToDecimal(value, digits)).toDouble();
}

QJsonArray JsonPays(const odds::PayTable& pays)
{
    QJsonArray array;
    for (const std::int32_t pay : pays)
        array.append(pay);
    return array;
}

QJsonArray JsonStrings(const std::vector<std::string>& texts)
{
    QJsonArray array;
    for (const std::string& text : texts)
        array.append(QString::fromStdString(text));
    return array;
}

// One object on one line.
void Print(const QJsonObject& object, std::ostream& out)
{
    out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString() << "\n";
}

} // namespace

void PrintTable(const TableReport& report, std::ostream& out)
{
    const odds::TableFigures& f = report.evaluation.figures;
    const Derived d = DerivedOf(f);
    out << "Pay table (" << report.source << "):\n";
    for (int line = 1; line <= rules::kPayLines; ++line)
        out << "  " << std::left << std::setw(24) << odds::LineName(line) << std::right << std::setw(11)
            << report.pays[std::size_t(line - 1)] << " to 1\n";
    out << "\nUnder best play (a bet rides only when riding has a positive expectation):\n"
        << "  Expected return per hand:    " << ToDecimal(d.perHand, 6) << " bets (exactly " << ToText(d.perHand)
        << ")\n"
        << "  House edge:                  " << ToDecimal(d.houseEdge, 6) << "% of one bet\n"
        << "  Expected money bet per hand: " << ToDecimal(d.betPerHand, 6) << " bets (" << ToText(d.betPerHand) << ")\n"
        << "  Bet 1 rides on " << Grouped(f.bet1Rides) << " of the 22,100 three-card sets (" << Percent(d.bet1Share)
        << ")\n"
        << "  Bet 2 rides on " << Grouped(f.bet2Rides) << " of the 270,725 four-card sets (" << Percent(d.bet2Share)
        << ")\n";

    out << "\nFinal hands (the cards do not depend on play; the bets riding on them do):\n"
        << "  " << std::left << std::setw(24) << "hand" << std::right << std::setw(12) << "probability" << std::setw(12)
        << "1 bet" << std::setw(12) << "2 bets" << std::setw(12) << "3 bets" << std::setw(14) << "return"
        << "\n";
    for (int line = rules::kPayLines; line >= rules::kNoPayLine; --line) {
        const auto l = std::size_t(line);
        out << "  " << std::left << std::setw(24) << odds::LineName(line) << std::right << std::setw(12)
            << ToDecimal(OfDeals(f.finalHands[l]), 8);
        for (std::size_t bets = 0; bets < 3; ++bets)
            out << std::setw(12) << ToDecimal(OfDeals(f.finalHandsByBets[bets][l]), 8);
        out << std::setw(14) << ToDecimal(LineReturn(f, report.pays, line), 8) << "\n";
    }
    out << "  (probability of each hand, of the hand with 1, 2 or 3 bets riding, and what the bets riding on it\n"
           "  win per hand dealt, in bets; the returns add up to the expected return)\n";

    const odds::StrategyChart chart = odds::ChartOf(report.evaluation);
    out << "\nStrategy (high cards are 10, J, Q, K and A; gaps are missing ranks inside the run):\n"
        << "  Bet 1, with three cards seen, ride on these hands:\n";
    for (const std::string& line : chart.bet1)
        out << "    " << line << "\n";
    out << "  Bet 2, with four cards seen, ride on these hands:\n";
    for (const std::string& line : chart.bet2)
        out << "    " << line << "\n";
    out << "  Pull back every other bet. Bet 3 always rides.\n";
}

void PrintTableJson(const TableReport& report, std::ostream& out)
{
    const odds::TableFigures& f = report.evaluation.figures;
    const Derived d = DerivedOf(f);
    QJsonObject finalHands, finalHandsByBets;
    for (int line = rules::kPayLines; line >= rules::kNoPayLine; --line) {
        const auto l = std::size_t(line);
        const QString hand = QString::fromLatin1(odds::LineName(line));
        finalHands.insert(hand, JsonNumber(OfDeals(f.finalHands[l])));
        QJsonArray byBets;
        for (std::size_t bets = 0; bets < 3; ++bets)
            byBets.append(JsonNumber(OfDeals(f.finalHandsByBets[bets][l])));
        finalHandsByBets.insert(hand, byBets);
    }
    const odds::StrategyChart chart = odds::ChartOf(report.evaluation);
    Print({{"pays", JsonPays(report.pays)},
           {"return_per_hand", JsonNumber(d.perHand)},
           {"return_fraction", QString::fromStdString(ToText(d.perHand))},
           {"house_edge_percent", JsonNumber(d.houseEdge, 6)},
           {"bet_per_hand", JsonNumber(d.betPerHand)},
           {"bet1_rides", qint64(f.bet1Rides)},
           {"bet2_rides", qint64(f.bet2Rides)},
           {"final_hands", finalHands},
           {"final_hands_by_bets", finalHandsByBets},
           {"strategy", QJsonObject{{"bet1", JsonStrings(chart.bet1)}, {"bet2", JsonStrings(chart.bet2)}}}},
          out);
}

void PrintAdvice(const AdviceReport& report, std::ostream& out)
{
    const odds::Advice& a = report.advice;
    std::string cards;
    for (const std::string& card : report.cards)
        cards += (cards.empty() ? "" : " ") + card;
    // Three seen cards leave 49, which make 49 * 48 / 2 = 1,176 pairs; four leave 48 fifth cards.
    // A count other than three is worded as bet 2, so callers must pass three or four.
    out << (a.ride ? "ride" : "pull back") << "\n"
        << "Bet " << (report.cards.size() == 3 ? 1 : 2) << " with " << cards << ": riding wins "
        << ToText(a.expectation) << " = " << ToDecimal(a.expectation, 6) << " per bet on average, over all "
        << Grouped(a.completions) << (report.cards.size() == 3 ? " pairs of cards to come" : " fifth cards") << "\n"
        << "Pay table (" << report.source << "): ";
    for (std::size_t i = 0; i < report.pays.size(); ++i)
        out << (i ? "," : "") << report.pays[i];
    out << "\n";
}

void PrintAdviceJson(const AdviceReport& report, std::ostream& out)
{
    const odds::Advice& a = report.advice;
    Print({{"cards", JsonStrings(report.cards)},
           {"pays", JsonPays(report.pays)},
           {"decision", a.ride ? "ride" : "pull back"},
           {"ev", JsonNumber(a.expectation)},
           {"ev_fraction", QString::fromStdString(ToText(a.expectation))},
           {"completions", qint64(a.completions)}},
          out);
}

} // namespace odds_cli
