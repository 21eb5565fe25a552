// Cash-outs when the amounts in play are out of step with the stored table
// (a load or a Clear that failed, another copy of the game), when stored
// entries are damaged, and when the store refuses the change. The player who
// was told a place either finds the entry in the table or is told why not.
#include "tests/game/store_fixture.h"

#include "dialogs/scores.h"
#include "game/table_state.h"
#include "platform/widgets/error_box.h"
#include "store/score_store.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <limits>

namespace {

using testing_support::ClickInNextModal;

const QStringList kTopThree = {"A {{900}}", "B {{800}}", "C {{700}}"};
const QStringList kFull(10, QStringLiteral("Z {{5000}}"));
const QString kLoadError = QStringLiteral("Failed to get data for 'Pay5'.");

class CashOutFaultTest : public StoreTableTest {
protected:
    // A new game on a store made beforehand: the first-run defaults, then
    // `entries` from place 1 on, then `damage`. ScoreDollars starts at zero,
    // as in a new process.
    void StartOn(const QStringList& entries, const std::function<void(store::TRegistry&)>& damage = {})
    {
        DestroyForms();
        errors.texts.clear();
        QFile::remove(RegistryPath());
        {
            store::TRegistry registry(RegistryPath());
            registry.SetRootKey(store::HKEY_USERS);
            store::ScoreStore scores(registry);
            scores.CreateApplicationKeyWithDefaults();
            for (int i = 0; i < entries.size(); ++i)
                scores.WriteScore(i + 1, entries[i]);
            if (damage) damage(registry);
        }
        store::ScoreDollars.Fill(0);
        CreateForms(RegistryPath());
        table = FormMain;
        ShowTable();
    }

    // After `arrange`, Ann cashes out `cash` and is told first place; then
    // the boxes said and the stored table are as expected.
    void CashOutToldFirstPlace(const std::function<void()>& arrange, std::int32_t cash,
                               const QStringList& expectedErrors, const QStringList& expectedStored)
    {
        ASSERT_NO_FATAL_FAILURE(arrange());
        errors.texts.clear();
        EXPECT_EQ(CashOut(cash, QStringLiteral("Ann")), QStringLiteral("1st Place!!!"));
        EXPECT_EQ(errors.texts, expectedErrors);
        EXPECT_EQ(StoredScores(), expectedStored);
    }

    // Another connection holding the store's write lock, as another copy of
    // the game in the middle of a save; the table waits only briefly.
    struct OtherWriter {
        std::unique_ptr<store::TRegistry> registry;
        std::unique_ptr<store::TRegistry::Transaction> change;
    };
    // A failure that another writer's lock caused: the registry's message,
    // then the reason on a line of its own.
    QString Refused(const QString& failure) const
    {
        return failure + QStringLiteral(
                             ".\nThe score file %1 is in use by another program (database is locked); try again later.")
                             .arg(RegistryPath());
    }
    OtherWriter LockStore()
    {
        table->Registry->SetBusyTimeout(50);
        OtherWriter writer{Peek(), nullptr};
        writer.change = std::make_unique<store::TRegistry::Transaction>(*writer.registry);
        return writer;
    }

    // Clear answered with Yes while another program holds the store.
    void ClearFailing()
    {
        {
            OtherWriter writer = LockStore();
            ClickInNextModal(QStringLiteral("Yes"));
            formScores->BitBtn2->click();
        }
        ASSERT_EQ(errors.texts, QStringList({Refused("Failed to set data for 'Score1'")}));
        errors.texts.clear();
    }

    // The three ways the amounts in play fall out of step with the stored
    // table, each on a store whose places 1 to 3 are kTopThree unless said:
    // the start-up load fails (at Pay5, after which nothing is loaded), a
    // Clear fails, or another copy of the game fills the table with $5000s.
    void StartAfterAFailedLoad()
    {
        StartOn(kTopThree, [](store::TRegistry& r) { ASSERT_TRUE(r.DeleteValue(QStringLiteral("Pay5"))); });
    }
    void StartAfterAFailedClear()
    {
        StartOn(kTopThree);
        ClearFailing();
    }
    void StartThenAnotherCopyFillsTheTable()
    {
        StartOn({});
        WriteScores(kFull);
    }

    // Every place holds a whole entry, best first.
    void ExpectWholeEntriesBestFirst()
    {
        static const QRegularExpression whole(QStringLiteral("^(.*) \\{\\{(-?\\d+)\\}\\}$"));
        const QStringList stored = StoredScores();
        qint64 above = std::numeric_limits<qint64>::max();
        for (int place = 1; place <= 10; ++place) {
            const QRegularExpressionMatch m = whole.match(stored[place - 1]);
            ASSERT_TRUE(m.hasMatch()) << "place " << place << ": " << stored[place - 1].toStdString();
            EXPECT_LE(m.captured(2).toLongLong(), above) << "best first at place " << place;
            above = m.captured(2).toLongLong();
        }
    }

    static QStringList WithEntry(QStringList table, int place, const QString& entry)
    {
        table.insert(place - 1, entry);
        return table.mid(0, 10);
    }

    // The cash-out was refused: the cash, the cards and the wager stay.
    void ExpectNotReset(std::int32_t cash)
    {
        EXPECT_EQ(Cash, cash);
        EXPECT_FALSE(formScores->isVisible());
    }
    void ExpectReset()
    {
        EXPECT_EQ(Cash, kStartingCash);
        EXPECT_EQ(table->CashLabel->text(), QStringLiteral("100"));
        EXPECT_EQ(Stake, kStartingWager);
    }
};

QString Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

QString NotRanked(std::int32_t cash, const QString& name)
{
    return QStringLiteral("The high scores in play were out of date: $%1 does not rank among the stored ones, so the "
                          "entry for '%2' was not written.")
        .arg(cash)
        .arg(name);
}

// The prompt's place comes from the amounts in play; the entry goes where the
// stored table puts it. A reload that fails leaves the table as it was.
TEST_F(CashOutFaultTest, aPlayerToldAPlaceFindsTheEntryWhereTheStoredTableRanksIt)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::int32_t cash;
        QStringList stored; // afterwards
        QStringList errors;
        std::int32_t cashAfter;
        bool scoresShown;
    } cases[] = {
        {"after a start-up load that failed",
         [this] { StartAfterAFailedLoad(); },
         750,
         WithEntry(kTopThree + Empties(7), 3, "Ann {{750}}"),
         {kLoadError},
         750,
         false},
        {"after a Clear that failed",
         [this] { StartAfterAFailedClear(); },
         750,
         WithEntry(kTopThree + Empties(7), 3, "Ann {{750}}"),
         {},
         kStartingCash,
         true},
        {"after another copy filled the table",
         [this] { StartThenAnotherCopyFillsTheTable(); },
         6000,
         WithEntry(kFull, 1, "Ann {{6000}}"),
         {},
         kStartingCash,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(CashOutToldFirstPlace(c.arrange, c.cash, c.errors, c.stored));
        ExpectWholeEntriesBestFirst();
        EXPECT_EQ(Cash, c.cashAfter);
        EXPECT_EQ(formScores->isVisible(), c.scoresShown);
    }
}

// Where the stored table ranks the cash nowhere, the player is told, nothing
// is written and the cash stays on the table.
TEST_F(CashOutFaultTest, aPlayerToldAPlaceThatRanksNowhereStoredIsToldWhyAndKeepsTheCash)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::int32_t cash;
        QStringList stored;
        QStringList errors;
    } cases[] = {
        {"after a start-up load that failed",
         [this] { StartAfterAFailedLoad(); },
         50,
         kTopThree + Empties(7),
         {NotRanked(50, "Ann"), kLoadError}},
        {"after a Clear that failed",
         [this] { StartAfterAFailedClear(); },
         50,
         kTopThree + Empties(7),
         {NotRanked(50, "Ann")}},
        {"after another copy filled the table",
         [this] { StartThenAnotherCopyFillsTheTable(); },
         150,
         kFull,
         {NotRanked(150, "Ann")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(CashOutToldFirstPlace(c.arrange, c.cash, c.errors, c.stored));
        ExpectNotReset(c.cash);
    }
}

// The refused cash-out reloaded the amounts in play; once they are those
// stored, the same cash ranks nowhere and just starts a new game.
TEST_F(CashOutFaultTest, aCashThatRankedNowhereStoredStartsANewGameAtTheNextCashOut)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::int32_t cash;
    } cases[] = {
        {"after a Clear that failed", [this] { StartAfterAFailedClear(); }, 50},
        {"after another copy filled the table", [this] { StartThenAnotherCopyFillsTheTable(); }, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.arrange());
        CashOut(c.cash, QStringLiteral("Ann"));
        errors.texts.clear();
        EXPECT_EQ(CashOut(c.cash), QString());
        EXPECT_EQ(errors.texts, QStringList());
        ExpectReset();
    }
}

// The moves overwrite place 10 without reading it, so a damaged tenth entry
// heals at the next ranking cash-out; an entry that a move reads still stops
// it with the read's error (the next test).
TEST_F(CashOutFaultTest, anEntryTheMovesOverwriteDoesNotBlockTheCashOut)
{
    QStringList nine;
    for (int place = 1; place <= 9; ++place)
        nine.append(QStringLiteral("P%1 {{%2}}").arg(place).arg(1000 - 100 * place));
    const auto wrongType = [](int place) {
        return [place](store::TRegistry& r) { r.WriteInteger(store::ScoreStore::ScoreName(place), 7); };
    };
    const auto badDollars = [](int place) {
        return [place](store::TRegistry& r) {
            r.WriteString(store::ScoreStore::ScoreName(place), QStringLiteral("x {{abc}}"));
        };
    };
    const struct {
        const char* what;
        std::function<void(store::TRegistry&)> damage;
        QString loadError;
        std::int32_t cash;
        QString caption;
        int place; // where the entry goes
    } cases[] = {
        {"Score10 of another type, place 5", wrongType(10), "Invalid data type for 'Score10'.", 550, "5th Place", 5},
        {"Score10 of another type, place 10", wrongType(10), "Invalid data type for 'Score10'.", 50, "10th Place", 10},
        {"Score10 no number, place 10", badDollars(10), "'abc' is not a valid integer value.", 50, "10th Place", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOn(nine, c.damage);
        ASSERT_EQ(errors.texts, QStringList({c.loadError}));
        const QStringList before = StoredScores();
        errors.texts.clear();
        EXPECT_EQ(CashOut(c.cash, QStringLiteral("Heal")), c.caption);
        EXPECT_EQ(errors.texts, QStringList());
        EXPECT_EQ(StoredScores(), WithEntry(nine, c.place, QStringLiteral("Heal {{%1}}").arg(c.cash)));
        ExpectWholeEntriesBestFirst();
        ExpectReset();
        EXPECT_TRUE(formScores->isVisible());
    }
}

TEST_F(CashOutFaultTest, anEntryAMoveReadsStopsTheCashOutWithTheReadsError)
{
    QStringList nine;
    for (int place = 1; place <= 9; ++place)
        nine.append(QStringLiteral("P%1 {{%2}}").arg(place).arg(1000 - 100 * place));
    StartOn(nine, [](store::TRegistry& r) { r.WriteInteger(store::ScoreStore::ScoreName(5), 7); });
    ASSERT_EQ(errors.texts, QStringList({"Invalid data type for 'Score5'."}));
    const QStringList before = StoredScores();
    errors.texts.clear();
    EXPECT_EQ(CashOut(750, QStringLiteral("Heal")), QStringLiteral("3rd Place"));
    EXPECT_EQ(errors.texts, QStringList({"Invalid data type for 'Score5'."}));
    EXPECT_EQ(StoredScores(), before);
    ExpectNotReset(750);
}

// A store another program is writing refuses the whole change; the box names
// the first value the change writes, as a refused write would, and says why
// on its second line.
TEST_F(CashOutFaultTest, aStoreThatRefusesTheChangeNamesTheValueWhoseWriteFailed)
{
    StartOn(kTopThree);
    for (const std::int32_t cash : {5000, 150}) { // place 1, place 4
        SCOPED_TRACE(cash);
        errors.texts.clear();
        {
            OtherWriter writer = LockStore();
            CashOut(cash, QStringLiteral("Locked out"));
        }
        EXPECT_EQ(errors.texts, QStringList({Refused("Failed to set data for 'Score10'")}));
        EXPECT_EQ(StoredScores(), kTopThree + Empties(7));
        ExpectNotReset(cash);
    }
    errors.texts.clear();
    CashOut(5000, QStringLiteral("Later"));
    EXPECT_EQ(errors.texts, QStringList());
    EXPECT_EQ(StoredScores()[0], QStringLiteral("Later {{5000}}"));
}

// A move reads its entry as text and writes the same text: the stored bytes,
// whatever they are, up to the first NUL.
TEST_F(CashOutFaultTest, aMovedEntryKeepsItsStoredBytes)
{
    ShowTable();
    const struct {
        const char* what;
        std::optional<store::TRegistry::Value> first; // nullopt: Score1 missing
        QByteArray moved;                             // the REG_SZ data of Score2 afterwards
    } cases[] = {
        {"Latin-1, not UTF-8", store::TRegistry::Value{"Score1", store::REG_SZ, QByteArray("Ren\xe9 {{500}}") + '\0'},
         QByteArray("Ren\xe9 {{500}}") + '\0'},
        {"no NUL at the end", store::TRegistry::Value{"Score1", store::REG_SZ, QByteArray("\xff\xfe{{5}}")},
         QByteArray("\xff\xfe{{5}}") + '\0'},
        {"text after a NUL", store::TRegistry::Value{"Score1", store::REG_SZ, QByteArray("A {{5}}\0junk", 12)},
         QByteArray("A {{5}}") + '\0'},
        {"REG_EXPAND_SZ", store::TRegistry::Value{"Score1", store::REG_EXPAND_SZ, QByteArray("%HOME% {{5}}") + '\0'},
         QByteArray("%HOME% {{5}}") + '\0'},
        {"no data", store::TRegistry::Value{"Score1", store::REG_SZ, QByteArray()}, QByteArray(1, '\0')},
        {"missing", std::nullopt, QByteArray(1, '\0')},
    };
    auto peek = Peek();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        peek->WriteString(QStringLiteral("Score2"), QStringLiteral("Before {{1}}"));
        if (c.first)
            peek->WriteValue(c.first->name, c.first->type, c.first->data);
        else
            peek->DeleteValue(QStringLiteral("Score1"));
        errors.texts.clear();
        platform::Guarded([this] { table->Score1To2(); });
        const auto second = peek->ReadValue(QStringLiteral("Score2"));
        ASSERT_TRUE(second);
        EXPECT_EQ(errors.texts, QStringList());
        EXPECT_EQ(second->type, store::REG_SZ);
        EXPECT_EQ(Hex(second->data), Hex(c.moved));
    }

    // Through a cash-out, every moved entry keeps its bytes.
    const QByteArray first = QByteArray("Ren\xe9 {{500}}") + '\0';
    const QByteArray second = QByteArray("\xc3\x28 {{400}}") + '\0'; // an invalid UTF-8 pair
    peek->WriteValue(QStringLiteral("Score1"), store::REG_SZ, first);
    peek->WriteValue(QStringLiteral("Score2"), store::REG_SZ, second);
    Reload();
    errors.texts.clear();
    CashOut(600, QStringLiteral("New"));
    EXPECT_EQ(errors.texts, QStringList());
    EXPECT_EQ(Hex(peek->ReadValue(QStringLiteral("Score2"))->data), Hex(first));
    EXPECT_EQ(Hex(peek->ReadValue(QStringLiteral("Score3"))->data), Hex(second));
}

// An entry that is not text does not move: the read fails and the place
// below keeps its entry.
TEST_F(CashOutFaultTest, anEntryOfAnotherTypeDoesNotMoveAndThePlaceBelowKeepsItsEntry)
{
    ShowTable();
    auto peek = Peek();
    peek->WriteString(QStringLiteral("Score2"), QStringLiteral("Before {{1}}"));
    peek->WriteValue(QStringLiteral("Score1"), store::REG_DWORD, QByteArray(4, '\1'));
    errors.texts.clear();
    platform::Guarded([this] { table->Score1To2(); });
    EXPECT_EQ(errors.texts, QStringList({"Invalid data type for 'Score1'."}));
    EXPECT_EQ(peek->ReadValue(QStringLiteral("Score2"))->data, QByteArray("Before {{1}}") + '\0');
}

} // namespace
