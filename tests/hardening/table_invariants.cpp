/*
 * Finds the first disagreement between the window, the game's globals and the score file, and
 * returns it as a sentence. CheckTable settles the deck, wager, chips and cash first, then lets
 * the Deal button's caption pick the stake, card sides and live controls that must go with it.
 * ReadStore turns a file into a snapshot, keeping a failed read as text, and CheckStore compares
 * that snapshot with the loaded amounts and the High Scores labels. Both checks use the forms
 * directly, so these must exist before a call.
 */
#include "tests/hardening/table_invariants.h"

#include "dialogs/scores.h"
#include "game/main_form.h"
#include "game/table_state.h"
#include "platform/conversion.h"
#include "platform/exceptions.h"
#include "store/registry.h"
#include "store/score_store.h"

#include <QAction>

#include <set>

namespace hardening {
namespace {

bool OnHolder(const platform::TShape* chip)
{
    return chip->y() == TFormMain::kChipOnHolderTop;
}

bool PulledBack(const platform::TShape* chip)
{
    return chip->y() == TFormMain::kChipPulledBackTop;
}

QString Sides(const TFormMain& table)
{
    QString sides;
    for (const TOmbrelCards* card : table.Cards())
        sides += card->CardSide() == sFront ? u'F' : u'B';
    return sides;
}

} // namespace

QString CheckTable()
{
    const TFormMain& table = *FormMain;
    std::set<int> cards;
    for (int i = 1; i <= rules::DeckArray::kSize; ++i)
        cards.insert(Deck[i]);
    // A repeated card shrinks the set below 52, and 52 different whole numbers with smallest 1 and
    // largest 52 can only be 1 to 52.
    if (cards.size() != 52 || *cards.begin() != 1 || *cards.rbegin() != 52)
        return QStringLiteral("the deck is no permutation of 1..52");

    const QString wagerText = table.Label1->text();
    if (table.Label2->text() != wagerText || table.Label3->text() != wagerText)
        return QStringLiteral("the wager labels differ: %1 %2 %3")
            .arg(wagerText, table.Label2->text(), table.Label3->text());
    // "$15" gives 15. Text that is no number gives 0, which divides by 5 but falls under the
    // minimum of 5, so it is refused too.
    const int wager = wagerText.mid(1).toInt();
    if (!wagerText.startsWith(u'$') || wager % 5 != 0 || wager < 5 || wager > 25)
        return QStringLiteral("the wager label shows %1").arg(wagerText);
    // Only two heights count, so a chip left between them is reported. After this loop a chip off
    // its holder is known to be pulled back, which the count of bets below relies on.
    for (const platform::TShape* chip : {table.Chip1, table.Chip2})
        if (!OnHolder(chip) && !PulledBack(chip))
            return QStringLiteral("%1 stands at %2").arg(chip->objectName()).arg(chip->y());
    if (!OnHolder(table.Chip3)) return QStringLiteral("Chip3 left its holder");
    if (table.CashLabel->text() != platform::IntToStr(Cash))
        return QStringLiteral("the cash label shows %1 for %2").arg(table.CashLabel->text()).arg(Cash);

    const QString state = table.Deal->text();
    // Bet 3 has to be on its holder by now, hence the 1. With Chip1 pulled back and Chip2 on its
    // holder this gives 2, so a wager of 10 needs a stake of 20 after the first choice.
    const int betsOn = 1 + int(OnHolder(table.Chip1)) + int(OnHolder(table.Chip2));
    int expectedStake = 0;
    QString sides;
    bool inHand = true;
    if (state == kStateDeal) {
        expectedStake = wager;
        sides = QStringLiteral("BBBBB");
        inHand = false;
        if (betsOn != 3) return QStringLiteral("a bet is off its holder before the deal");
    } else if (state == kStateBet1) {
        expectedStake = 3 * wager;
        // The card at index 1 turns up before the one at index 0: BBFFF, then BFFFF, then FFFFF.
        sides = QStringLiteral("BBFFF");
        if (betsOn != 3) return QStringLiteral("a bet is off its holder before the first choice");
        if (!table.Chip1->isEnabled() || table.Chip2->isEnabled()) return QStringLiteral("the wrong chip is live");
    } else if (state == kStateBet2) {
        expectedStake = betsOn * wager;
        sides = QStringLiteral("BFFFF");
        if (!OnHolder(table.Chip2)) return QStringLiteral("bet 2 is off before its choice");
        if (table.Chip1->isEnabled() || !table.Chip2->isEnabled()) return QStringLiteral("the wrong chip is live");
    } else if (state == kStateNewHand) {
        expectedStake = betsOn * wager;
        sides = QStringLiteral("FFFFF");
        inHand = false;
        if (table.Chip1->isEnabled() || table.Chip2->isEnabled())
            return QStringLiteral("a chip is live after the hand");
    } else {
        return QStringLiteral("the Deal button shows \"%1\"").arg(state);
    }
    if (Stake != expectedStake)
        return QStringLiteral("in state \"%1\" with %2 bets of %3 on the table the stake is %4")
            .arg(state)
            .arg(betsOn)
            .arg(wager)
            .arg(Stake);
    if (Sides(table) != sides) return QStringLiteral("in state \"%1\" the cards show %2").arg(state, Sides(table));
    if (state != kStateDeal) {
        // The two cards that start face down come from the end of the deck, the other three from
        // its start, in the order Cards() gives them.
        const int dealt[] = {Deck[52], Deck[51], Deck[1], Deck[2], Deck[3]};
        for (std::size_t k = 0; k < 5; ++k)
            if (table.Cards()[k]->CardNumber() != dealt[k])
                return QStringLiteral("card %1 is not the card dealt").arg(k + 1);
    }
    if (inHand && table.mnuCashOut->isEnabled()) return QStringLiteral("Cash Out is enabled during a hand");
    // Cash Out may be in either state outside a hand, but the arrows must match exactly: live
    // before the deal and dead in every other state, a finished hand included.
    if (table.SpinButton->isEnabled() != (state == kStateDeal))
        return QStringLiteral("the wager arrows are %1 in state \"%2\"")
            .arg(table.SpinButton->isEnabled() ? QStringLiteral("live") : QStringLiteral("dead"), state);
    return {};
}

StoredTable ReadStore(const QString& path)
{
    StoredTable stored;
    store::TRegistry registry(path);
    registry.SetRootKey(store::HKEY_USERS);
    if (!registry.OpenKey(store::ScoreStore::kApplicationKey, false)) {
        stored.error = QStringLiteral("the application key cannot be opened: %1").arg(registry.StoreProblem());
        return stored;
    }
    store::ScoreStore scores(registry);
    // The first platform exception ends both loops and leaves the remaining slots unfilled, so
    // error has to be looked at before the arrays are used.
    try {
        for (int place = 1; place <= 10; ++place) {
            stored.entries[std::size_t(place - 1)] = scores.ReadScore(place);
            stored.dollars[std::size_t(place - 1)] =
                platform::StrToInt(store::ParseScoreEntry(stored.entries[std::size_t(place - 1)]).dollarsText);
        }
        for (int line = 1; line <= 9; ++line)
            stored.pays[std::size_t(line - 1)] = scores.ReadPay(line);
    } catch (const platform::Exception& error) {
        stored.error = error.Message();
    }
    return stored;
}

QString CheckStore(const StoredTable& stored)
{
    // This comes first because a read that broke off leaves empty or zero slots, which would
    // otherwise be judged as scores.
    if (!stored.error.isEmpty()) return QStringLiteral("the store does not read: %1").arg(stored.error);
    for (int place = 1; place <= 10; ++place) {
        const std::size_t i = std::size_t(place - 1);
        // Equal amounts may follow each other: 500 after 500 passes, 600 after 500 does not.
        if (place > 1 && stored.dollars[i] > stored.dollars[i - 1])
            return QStringLiteral("place %1 (%2) beats place %3 (%4)")
                .arg(place)
                .arg(stored.entries[i])
                .arg(place - 1)
                .arg(stored.entries[i - 1]);
        const store::ScoreEntryParts parts = store::ParseScoreEntry(stored.entries[i]);
        if (store::ScoreDollars[place] != stored.dollars[i])
            return QStringLiteral("place %1 is loaded as %2 but stored as %3")
                .arg(place)
                .arg(store::ScoreDollars[place])
                .arg(stored.entries[i]);
        if (formScores->Name(place)->text() != parts.name || formScores->Dollars(place)->text() != parts.dollarsText)
            return QStringLiteral("High Scores shows \"%1\" \"%2\" at place %3, the store \"%4\"")
                .arg(formScores->Name(place)->text(), formScores->Dollars(place)->text())
                .arg(place)
                .arg(stored.entries[i]);
    }
    return {};
}

} // namespace hardening
