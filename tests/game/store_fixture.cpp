/*
 * Lets a test look at and change the stored values from outside the table, and drive a cash-out to
 * its end. Each look opens a new connection on the table's store file, and what is written there
 * reaches the table at its next load, which Reload can bring about. The key has to exist before
 * Peek is called, so the table must have made its store by then.
 */
#include "tests/game/store_fixture.h"

#include "dialogs/scores.h"
#include "game/table_state.h"
#include "platform/widgets/error_box.h"
#include "store/score_store.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>

using testing_support::AnswerNextModal;

std::unique_ptr<store::TRegistry> StoreTableTest::Peek()
{
    auto registry = std::make_unique<store::TRegistry>(RegistryPath());
    registry->SetRootKey(store::HKEY_USERS);
    EXPECT_TRUE(registry->OpenKey(store::ScoreStore::kApplicationKey, false));
    return registry;
}

void StoreTableTest::WriteScores(const QStringList& entries)
{
    auto registry = Peek();
    for (int i = 0; i < entries.size(); ++i)
        store::ScoreStore(*registry).WriteScore(i + 1, entries[i]);
}

QStringList StoreTableTest::StoredScores()
{
    auto registry = Peek();
    QStringList entries;
    for (int place = 1; place <= 10; ++place) {
        try {
            // A failed read becomes an entry of the list, so one bad value does not hide the other
            // places.
            entries.append(store::ScoreStore(*registry).ReadScore(place));
        } catch (const store::ERegistryException& e) {
            entries.append(QStringLiteral("<%1>").arg(e.Message()));
        }
    }
    return entries;
}

QString StoreTableTest::CashOut(std::int32_t cash, const std::optional<QString>& name)
{
    Cash = cash;
    QString caption;
    // An amount that ranks nowhere brings no prompt, so no answer may be left waiting for a later
    // dialog. The ranking uses the amounts loaded last, not the stored ones.
    if (store::RankPlace(cash, store::ScoreDollars) == 0) {
        table->mnuCashOut->trigger();
        return caption;
    }
    // Has to be set up before the trigger, which does not return until the prompt is closed.
    AnswerNextModal([&](QWidget* prompt) {
        caption = prompt->windowTitle();
        if (name) {
            prompt->findChild<QLineEdit*>(QStringLiteral("Edit"))->setText(*name);
            prompt->findChild<QAbstractButton*>(QStringLiteral("OK"))->click();
        } else {
            prompt->findChild<QAbstractButton*>(QStringLiteral("Cancel"))->click();
        }
    });
    table->mnuCashOut->trigger();
    return caption;
}

void StoreTableTest::Reload()
{
    platform::Guarded([this] { table->RetrieveValues(); });
}

QStringList StoreTableTest::Empties(int n)
{
    return QStringList(n, store::ScoreStore::kEmptyEntry);
}
