// Cash out: rank the player's cash, enter it in the high-score table, and
// start a new game with $100.
#include "game/main_form.h"

#include "dialogs/scores.h"
#include "game/table_state.h"
#include "platform/conversion.h"
#include "platform/widgets/error_box.h"
#include "platform/widgets/message_boxes.h"
#include "store/registry.h"
#include "store/score_store.h"

#include <QAction>

namespace {

struct ScoreMove {
    int from; // the place whose entry moves one place down
    void (TFormMain::*run)();
};

// Bottom first, so that no entry is overwritten before it is copied. A
// cash-out at place P runs the moves from place 9 up to place P.
constexpr ScoreMove kScoreMoves[] = {
    {9, &TFormMain::Score9To10}, {8, &TFormMain::Score8To9}, {7, &TFormMain::Score7To8},
    {6, &TFormMain::Score6To7},  {5, &TFormMain::Score5To6}, {4, &TFormMain::Score4To5},
    {3, &TFormMain::Score3To4},  {2, &TFormMain::Score2To3}, {1, &TFormMain::Score1To2},
};

} // namespace

void TFormMain::Score9To10()
{
    store::ScoreStore(*Registry).MoveScoreDown(9);
}
void TFormMain::Score8To9()
{
    store::ScoreStore(*Registry).MoveScoreDown(8);
}
void TFormMain::Score7To8()
{
    store::ScoreStore(*Registry).MoveScoreDown(7);
}
void TFormMain::Score6To7()
{
    store::ScoreStore(*Registry).MoveScoreDown(6);
}
void TFormMain::Score5To6()
{
    store::ScoreStore(*Registry).MoveScoreDown(5);
}
void TFormMain::Score4To5()
{
    store::ScoreStore(*Registry).MoveScoreDown(4);
}
void TFormMain::Score3To4()
{
    store::ScoreStore(*Registry).MoveScoreDown(3);
}
void TFormMain::Score2To3()
{
    store::ScoreStore(*Registry).MoveScoreDown(2);
}
void TFormMain::Score1To2()
{
    store::ScoreStore(*Registry).MoveScoreDown(1);
}

void TFormMain::mnuCashOutClick(QObject*)
{
    // The ranking needs the stored table: after an activation that a lock
    // ended, the activation runs first, and a lock that is still there ends
    // the cash-out before the player is asked for a name.
    if (StoreActivationPending()) FormActivate(this);
    const int place = store::RankPlace(Cash, store::ScoreDollars);
    if (place != 0) {
        // The name comes first, so that no lock on the store is held while
        // the player types.
        const QString name =
            platform::InputBox(store::PlaceCaption(place), QStringLiteral("Enter Your Name (50 Characters Max)"));
        // The moves and the new entry are one change: a crash or another copy
        // of the game never sees half of it. The place is decided again on
        // the stored table. It is the prompt's place unless another copy of
        // the game changed the table, or a load or a Clear that failed left
        // the amounts in play out of step with it.
        const std::int32_t cash = Cash;
        const QString entry = store::FormatScoreEntry(name, cash);
        const store::ScoreDollarsArray lastLoaded = store::ScoreDollars;
        int storedPlace = 0;
        UseRegistry([&](store::TRegistry& registry) {
            store::ScoreChange change(registry);
            store::ScoreStore scores(registry);
            storedPlace = scores.RankOnStoredTable(cash, lastLoaded);
            if (storedPlace == 0) return;
            for (const ScoreMove& move : kScoreMoves)
                if (move.from >= storedPlace) (this->*move.run)();
            scores.WriteScore(storedPlace, entry);
            change.Commit();
        });
        if (storedPlace == 0) {
            // The player was told a place that the stored table does not
            // give. Say so, naming the entry that was not written, and keep
            // the cash on the table. The reload brings the amounts in play in
            // step with the store, so the same cash is not asked for a name
            // again.
            platform::ShowErrorBox(QStringLiteral("The high scores in play were out of date: $%1 does not rank among "
                                                  "the stored ones, so the entry for '%2' was not written")
                                       .arg(platform::IntToStr(Cash), name));
            RetrieveValues();
            return;
        }
        RetrieveValues();
        formScores->Show();
    }
    ResetTable();
    Cash = kStartingCash;
    CashLabel->SetCaption(platform::IntToStr(kStartingCash));
    Stake = kStartingWager;
    SetWagerCaptions(WagerCaption(kStartingWager));
}
