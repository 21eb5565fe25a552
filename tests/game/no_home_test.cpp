// A run with no home to keep the store in: the player is told once that
// nothing will be saved, and the game plays on the defaults held in memory.
#include "tests/game/store_fixture.h"

#include "dialogs/payofftable.h"
#include "dialogs/scores.h"
#include "game/table_state.h"
#include "store/score_store.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace {

const QString kNoHome = QStringLiteral("There is no home folder to keep the scores in (HOME and XDG_CONFIG_HOME name "
                                       "none); nothing will be saved.");

// An environment variable set (or unset) for the test's length.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, const std::optional<QByteArray>& value)
        : name_(name), before_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        Set(value);
    }
    ~EnvironmentVariable() { Set(before_); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void Set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }
    const char* name_;
    std::optional<QByteArray> before_;
};

struct NoHomeCase {
    const char* label;
    std::optional<QByteArray> configHome; // XDG_CONFIG_HOME; HOME is unset
};

class NoHomeTest : public StoreTableTest, public ::testing::WithParamInterface<NoHomeCase> {};

// The ranking, the name prompt, High Scores and the Pay-Off Table's OK all
// work on the store in memory, nothing fails after the first word, and no
// folder or file is made anywhere: not in the current folder, not at the
// root.
TEST_P(NoHomeTest, playsOnTheDefaultsHeldInMemoryAndWritesNothing)
{
    StopGame();
    const QString before = QDir::currentPath();
    const bool rootConfigBefore = QFileInfo::exists(QStringLiteral("/.config/pelloway"));
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    {
        EnvironmentVariable home("HOME", std::nullopt);
        EnvironmentVariable config("XDG_CONFIG_HOME", GetParam().configHome);
        CreateTable(QString());
        ShowTable();
        EXPECT_EQ(errors.texts, QStringList{kNoHome});
        EXPECT_EQ(formScores->Dollars(10)->text(), QStringLiteral("100"));

        EXPECT_EQ(CashOut(100), QString()) << "the starting cash ranks nowhere";
        EXPECT_EQ(CashOut(250, QStringLiteral("Ann")), QStringLiteral("1st Place!!!"));
        EXPECT_TRUE(formScores->isVisible());
        formScores->Hide();
        EXPECT_EQ(CashOut(150, QStringLiteral("Bo")), QStringLiteral("2nd Place"));
        EXPECT_EQ(CashOut(150, QStringLiteral("Cy")), QStringLiteral("3rd Place"));
        const QStringList shown = {formScores->Name(1)->text(), formScores->Dollars(1)->text(),
                                   formScores->Name(2)->text(), formScores->Dollars(2)->text(),
                                   formScores->Name(4)->text(), formScores->Dollars(4)->text()};
        EXPECT_EQ(shown, QStringList({"Ann ", "250", "Bo ", "150", "Empty ", "100"}));
        EXPECT_EQ(Cash, 100);

        formPayOffTable->Pay(1)->setText(QStringLiteral("7"));
        QTimer::singleShot(0, formPayOffTable->BitBtn1, &QPushButton::click);
        table->PayOffTable1->trigger();
        Reload();
        EXPECT_EQ(formPayOffTable->Pay(1)->text(), QStringLiteral("7")) << "the pay is kept for the run";
        table->Deal->click();
        EXPECT_EQ(table->Deal->text(), QStringLiteral("Stay on Bet 1"));
        EXPECT_EQ(errors.texts, QStringList{kNoHome});
        StopGame();
    }
    QDir::setCurrent(before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(QFileInfo::exists(QStringLiteral("/.config/pelloway")), rootConfigBefore);
}

INSTANTIATE_TEST_SUITE_P(Environments, NoHomeTest,
                         ::testing::Values(NoHomeCase{"configHomeUnset", std::nullopt},
                                           NoHomeCase{"configHomeRelative", QByteArray("config")}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

} // namespace
