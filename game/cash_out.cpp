// Cash out: rank the player's cash, enter it in the high-score table, and
// start a new game with $100.
#include "main_form.h"

#include "conversion.h"
#include "message_boxes.h"
#include "registry.h"
#include "score_store.h"
#include "scores.h"
#include "table_state.h"

#include <QAction>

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
    const int place = store::RankPlace(Cash, ScoreDollars);
    if (place != 0) {
        // The name comes first, so that no lock on the store is held while
        // the player types.
        const QString name =
            platform::InputBox(store::PlaceCaption(place), QStringLiteral("Enter Your Name (50 Characters Max)"));
        {
            // The moves and the new entry are one change: a crash or another
            // copy of the game never sees half of it. The place is decided
            // again on the stored table, which another copy of the game may
            // have changed since it was loaded.
            TRegistry::Transaction change(*Registry);
            store::ScoreStore scores(*Registry);
            store::ScoreDollarsArray stored;
            for (int p = 1; p <= store::kPlaces; ++p) {
                // An entry that does not read keeps the amount last loaded;
                // the reload below reports it.
                try {
                    stored[p] = platform::StrToInt(store::ParseScoreEntry(scores.ReadScore(p)).dollarsText);
                } catch (const platform::EConvertError&) {
                    stored[p] = ScoreDollars[p];
                }
            }
            const int storedPlace = store::RankPlace(Cash, stored);
            if (storedPlace != 0) {
                void (TFormMain::*const moves[])() = {
                    &TFormMain::Score1To2, &TFormMain::Score2To3, &TFormMain::Score3To4,
                    &TFormMain::Score4To5, &TFormMain::Score5To6, &TFormMain::Score6To7,
                    &TFormMain::Score7To8, &TFormMain::Score8To9, &TFormMain::Score9To10};
                // Bottom first, so no entry is overwritten before it is copied.
                // The move is taken out of the array before the call: GCC 12
                // miscompiles "(this->*moves[i])()" under -fsanitize=bounds
                // (the index is read again after the check, from garbage).
                for (int k = 9; k >= storedPlace; --k) {
                    const auto move = moves[k - 1];
                    (this->*move)();
                }
                scores.WriteScore(storedPlace, store::FormatScoreEntry(name, Cash));
            }
            change.Commit();
        }
        RetrieveValues();
        formScores->Show();
    }
    ResetTable();
    Cash = 100;
    CashLabel->SetCaption(QStringLiteral("100"));
    Stake = 5;
    SetWagerCaptions(QStringLiteral("$5"));
}
