// pelloway-odds as a player runs it: the pay table it reads, what it prints,
// and the arguments it refuses.
#include "tools/odds/odds_cli.h"

#include "store/registry.h"
#include "store/score_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string_view>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What one run left behind. The two streams are kept apart so that a test can demand that one of
// them stays empty.
struct Result {
    int status;
    std::string out, err;
};

// Calls the command's entry point inside the test process, with string streams in place of the
// console. The arguments start after the program name.
Result Odds(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int status = odds_cli::Run(args, out, err);
    return {status, out.str(), err.str()};
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The one JSON object that a --json run prints, on one line.
QJsonObject JsonOf(const Result& r)
{
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out;
    EXPECT_TRUE(document.isObject()) << r.out;
    return document.object();
}

QJsonArray Pays(std::initializer_list<int> pays)
{
    QJsonArray array;
    for (const int pay : pays)
        array.append(pay);
    return array;
}

// Each test gets a fixture of its own and so a fresh temporary directory, which is removed with
// it. Nothing stands at Store() until a test puts it there.
class OddsCliTest : public ::testing::Test {
protected:
    std::string Store() const { return dir.filePath(QStringLiteral("registry.db")).toStdString(); }
    // A store as the game leaves it after its first start, with one pay changed.
    void WriteStore(int line, std::int32_t pay)
    {
        store::TRegistry registry(QString::fromStdString(Store()));
        registry.SetRootKey(store::HKEY_USERS);
        store::ScoreStore scores(registry);
        // The defaults go in first and one pay is then replaced, so WriteStore(1, 2) leaves 2, 2,
        // 3, 5, 8, 11, 50, 100, 200. The registry is local and gone before the command runs.
        scores.CreateApplicationKeyWithDefaults();
        scores.WritePay(line, pay);
    }
    QTemporaryDir dir;
};

TEST_F(OddsCliTest, withoutAStoreTheGamesDefaultsAreWorkedOutAndNoStoreIsMade)
{
    const Result r = Odds({"--database", Store()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Has(r.out, "the game's defaults: no store at")) << r.out;
    EXPECT_TRUE(Has(r.out, "Expected return per hand:    -0.042160 bets (exactly -68483/1624350)")) << r.out;
    // The edge is the expected return with its sign turned, as a percentage: 68483/1624350 is
    // 0.04216025.
    EXPECT_TRUE(Has(r.out, "House edge:                  4.216025% of one bet")) << r.out;
    EXPECT_TRUE(Has(r.out, "Bet 1 rides on 1,576 of the 22,100 three-card sets")) << r.out;
    EXPECT_TRUE(Has(r.out, "Bet 2 rides on 40,865 of the 270,725 four-card sets")) << r.out;
    EXPECT_TRUE(Has(r.out, "- four to a flush: ride")) << r.out;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Store())));
}

// The pay table and the final hands name each line as the Pay-Off Table
// does; the final hands run best first, down to every other hand.
TEST_F(OddsCliTest, namesTheLinesAsThePayOffTableDoes)
{
    const Result r = Odds({"--pays", "1,2,3,5,8,11,50,100,200"});
    EXPECT_TRUE(Has(r.out, "  Pair of Tens or Higher            1 to 1\n"
                           "  Two Pair                          2 to 1\n"
                           "  Three of a Kind                   3 to 1\n"
                           "  Straight                          5 to 1\n"
                           "  Flush                             8 to 1\n"
                           "  Full House                       11 to 1\n"
                           "  Four of a Kind                   50 to 1\n"
                           "  Straight Flush                  100 to 1\n"
                           "  Royal Flush                     200 to 1\n"))
        << r.out;
    std::string::size_type at = r.out.find("Final hands");
    ASSERT_NE(at, std::string::npos) << r.out;
    for (const char* hand : {"Royal Flush", "Straight Flush", "Four of a Kind", "Full House", "Flush", "Straight",
                             "Three of a Kind", "Two Pair", "Pair of Tens or Higher", "Any other hand"}) {
        at = r.out.find(std::string("\n  ") + hand + " ", at);
        ASSERT_NE(at, std::string::npos) << hand << " in the final hands, in order:\n" << r.out;
        ++at;
    }
}

TEST_F(OddsCliTest, aStoreWithoutTheGamesKeyGivesTheDefaultsAndStaysWithoutIt)
{
    {
        store::TRegistry registry(QString::fromStdString(Store()));
        registry.SetRootKey(store::HKEY_USERS);
        ASSERT_TRUE(registry.OpenKey(store::ScoreStore::kParentKey, true));
    }
    const Result r = Odds({"--database", Store(), "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(JsonOf(r)["pays"].toArray(), Pays({1, 2, 3, 5, 8, 11, 50, 100, 200})) << r.out;
    store::TRegistry registry(QString::fromStdString(Store()));
    registry.SetRootKey(store::HKEY_USERS);
    EXPECT_FALSE(store::ScoreStore(registry).OpenApplicationKey());
}

TEST_F(OddsCliTest, readsThePayTableFromTheStoreAndPaysOverrideIt)
{
    WriteStore(1, 2);
    const Result stored = Odds({"--database", Store(), "--json"});
    EXPECT_EQ(stored.status, 0) << stored.err;
    EXPECT_EQ(JsonOf(stored)["pays"].toArray(), Pays({2, 2, 3, 5, 8, 11, 50, 100, 200})) << stored.out;
    const Result given = Odds({"--database", Store(), "--json", "--pays", "1,2,3,5,8,11,50,100,200"});
    const QJsonObject figures = JsonOf(given);
    EXPECT_EQ(figures["pays"].toArray(), Pays({1, 2, 3, 5, 8, 11, 50, 100, 200})) << given.out;
    // Each figure rounded as the text rounds it: 12 decimals, 6 for the edge.
    EXPECT_EQ(figures["return_per_hand"].toDouble(), -0.042160248715);
    EXPECT_EQ(figures["return_fraction"].toString(), QStringLiteral("-68483/1624350"));
    EXPECT_EQ(figures["house_edge_percent"].toDouble(), 4.216025);
    EXPECT_EQ(figures["bet1_rides"].toInteger(), 1576);
    EXPECT_EQ(figures["bet2_rides"].toInteger(), 40865);
    EXPECT_EQ(figures["final_hands"]["Royal Flush"].toDouble(), 0.000001539077);
    EXPECT_EQ(figures["final_hands"]["Any other hand"].toDouble(), 0.761219872564);
    EXPECT_EQ(figures["final_hands_by_bets"]["Straight"].toArray(),
              QJsonArray({0.003219133807, 0.000668113399, 0.000037399575}));
}

// Every key the manual names, and for the final hands each line by the
// Pay-Off Table's name and every other hand.
TEST_F(OddsCliTest, theJsonHoldsEveryFigureUnderItsKey)
{
    const QJsonObject figures = JsonOf(Odds({"--json", "--pays", "1,2,3,5,8,11,50,100,200"}));
    EXPECT_EQ(figures.keys(),
              QStringList({"bet1_rides", "bet2_rides", "bet_per_hand", "final_hands", "final_hands_by_bets",
                           "house_edge_percent", "pays", "return_fraction", "return_per_hand", "strategy"}));
    const QStringList hands = {"Any other hand",         "Flush",       "Four of a Kind", "Full House",
                               "Pair of Tens or Higher", "Royal Flush", "Straight",       "Straight Flush",
                               "Three of a Kind",        "Two Pair"};
    EXPECT_EQ(figures["final_hands"].toObject().keys(), hands);
    EXPECT_EQ(figures["final_hands_by_bets"].toObject().keys(), hands);
    EXPECT_EQ(figures["strategy"]["bet2"][5].toString(), QStringLiteral("- four to a flush: ride"));
    const QJsonObject advice =
        JsonOf(Odds({"--json", "--pays", "1,2,3,5,8,11,50,100,200", "advise", "th", "JH", "QH"}));
    EXPECT_EQ(advice.keys(), QStringList({"cards", "completions", "decision", "ev", "ev_fraction", "pays"}));
    EXPECT_EQ(advice["cards"].toArray(), QJsonArray({"th", "JH", "QH"}));
    EXPECT_EQ(advice["completions"].toInteger(), 1176);
}

TEST_F(OddsCliTest, aStoreThatCannotBeReadGivesItsErrorAndStatusOne)
{
    WriteStore(1, 1);
    {
        store::TRegistry registry(QString::fromStdString(Store()));
        registry.SetRootKey(store::HKEY_USERS);
        ASSERT_TRUE(registry.OpenKey(store::ScoreStore::kApplicationKey, false));
        registry.DeleteValue(QStringLiteral("Pay5"));
    }
    const Result missing = Odds({"--database", Store()});
    EXPECT_EQ(missing.status, odds_cli::kExitFailure);
    EXPECT_TRUE(Has(missing.err, "Failed to get data for 'Pay5'")) << missing.err;

    const std::string foreign = dir.filePath(QStringLiteral("notes.db")).toStdString();
    FILE* file = std::fopen(foreign.c_str(), "w");
    std::fputs("not a database, just some notes\n", file);
    std::fclose(file);
    const Result notOurs = Odds({"--database", foreign, "advise", "AS", "KS", "QS"});
    EXPECT_EQ(notOurs.status, odds_cli::kExitFailure);
    EXPECT_TRUE(Has(notOurs.err, "cannot be read")) << notOurs.err;
    EXPECT_TRUE(notOurs.out.empty());

    // Damage that SQLite's check reports under a heading line of its own (a
    // page used by nothing) is said on one line, with what was found.
    const std::string damaged = dir.filePath(QStringLiteral("damaged.db")).toStdString();
    {
        store::TRegistry registry(QString::fromStdString(damaged));
        registry.SetRootKey(store::HKEY_USERS);
        store::ScoreStore(registry).CreateApplicationKeyWithDefaults();
    }
    QFile spoil(QString::fromStdString(damaged));
    ASSERT_TRUE(spoil.open(QIODevice::ReadWrite));
    const qint64 pages = spoil.size() / 4096;
    ASSERT_TRUE(spoil.seek(28));
    const quint32 counted = quint32(pages + 1);
    const char count[4] = {char(counted >> 24), char(counted >> 16), char(counted >> 8), char(counted)};
    spoil.write(count, 4);
    ASSERT_TRUE(spoil.resize((pages + 1) * 4096));
    spoil.close();
    const Result spoiled = Odds({"--database", damaged});
    EXPECT_EQ(spoiled.status, odds_cli::kExitFailure);
    // SQLite's releases word the unused page differently ("Page 7 is never
    // used", "Page 7: never used").
    const QRegularExpression says(
        QRegularExpression::escape(
            QString::fromStdString("pelloway-odds: The score file " + damaged + " cannot be read (it is damaged: ")) +
        QStringLiteral("Page %1(?: is|:) never used").arg(pages + 1) +
        QRegularExpression::escape(QStringLiteral("); it is left untouched and nothing will be saved.\n")) +
        QStringLiteral("$"));
    EXPECT_TRUE(says.match(QString::fromStdString(spoiled.err)).hasMatch()) << spoiled.err;
}

struct UnopenableCase {
    const char* label;
    // Makes what stands at the store's path.
    void (*make)(const std::string& path);
    const char* reason;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class UnopenableStoreTest : public OddsCliTest, public ::testing::WithParamInterface<UnopenableCase> {};

// Something at the store's path that is no store file is refused at once with
// the reason, and left as it is.
TEST_P(UnopenableStoreTest, isRefusedAtOnceWithItsReason)
{
    const UnopenableCase& c = GetParam();
    c.make(Store());
    const Result r = Odds({"--database", Store()});
    EXPECT_EQ(r.status, odds_cli::kExitFailure);
    // The whole error text is compared, so a further message or a second line would fail as well.
    EXPECT_EQ(r.err, "pelloway-odds: The score file " + Store() + " cannot be opened (" + c.reason +
                         "); nothing will be saved.\n");
    EXPECT_TRUE(r.out.empty());
    // isSymLink looks at the link itself and not its target, so it holds even for a link that
    // leads nowhere. The label tells the links from the FIFO.
    EXPECT_EQ(QFileInfo(QString::fromStdString(Store())).isSymLink(), std::string_view(c.label) != "fifo");
}

// The first link names a file absent from the temporary directory, the second names itself. A
// plain open of a FIFO for reading waits for a writer, so a run that tried it would hang here. The
// lambdas capture nothing and return void, as the function pointer and ASSERT_EQ require.
INSTANTIATE_TEST_SUITE_P(
    Paths, UnopenableStoreTest,
    ::testing::Values(
        UnopenableCase{"linkToNothing",
                       [](const std::string& path) { ASSERT_EQ(::symlink("gone.db", path.c_str()), 0); },
                       "a link that leads nowhere: No such file or directory"},
        UnopenableCase{"linkLoop", [](const std::string& path) { ASSERT_EQ(::symlink(path.c_str(), path.c_str()), 0); },
                       "a link that leads nowhere: Too many levels of symbolic links"},
        UnopenableCase{"fifo", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
                       "it is a FIFO, not a file"}),
    [](const auto& testInfo) { return std::string(testInfo.param.label); });

// After the game was ended in the middle of a save, the pay table is the one
// the game will load: the last one committed, the save's journal rolled back.
TEST_F(OddsCliTest, aSaveCutShortIsRolledBackAndTheCommittedTableRead)
{
    WriteStore(1, 2);
    // A process of its own writes Pay1 = 99 and more than the page cache
    // holds, and ends without committing, as a kill would end it.
    const pid_t game = ::fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        store::TRegistry registry(QString::fromStdString(Store()));
        registry.SetRootKey(store::HKEY_USERS);
        store::ScoreStore scores(registry);
        store::TRegistry::Transaction save(registry);
        if (scores.OpenApplicationKey()) {
            scores.WritePay(1, 99);
            for (int i = 0; i < 400; ++i)
                registry.WriteValue(QStringLiteral("Filler%1").arg(i), store::REG_BINARY, QByteArray(10000, 'f'));
        }
        ::_exit(0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(game, &status, 0), game);
    const QString journal = QString::fromStdString(Store()) + QStringLiteral("-journal");
    ASSERT_TRUE(QFileInfo::exists(journal));

    const Result r = Odds({"--database", Store(), "--json"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(JsonOf(r)["pays"].toArray(), Pays({2, 2, 3, 5, 8, 11, 50, 100, 200})) << r.out;
    EXPECT_FALSE(QFileInfo::exists(journal));
}

TEST_F(OddsCliTest, advisesOnTheSameTableAsTextOrJson)
{
    const Result text = Odds({"--database", Store(), "advise", "2h", "4H", "7h", "9H"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(text.out.starts_with("ride\n")) << text.out;
    EXPECT_TRUE(Has(text.out, "riding wins 11/16 = 0.687500 per bet")) << text.out;
    const QJsonObject even =
        JsonOf(Odds({"advise", "5C", "6D", "7H", "8S", "--json", "--pays", "1,2,3,5,8,11,50,100,200"}));
    EXPECT_EQ(even["decision"].toString(), QStringLiteral("pull back"));
    EXPECT_EQ(QJsonValue(even["ev"]), QJsonValue(0));
    EXPECT_EQ(even["ev_fraction"].toString(), QStringLiteral("0"));
    const QJsonObject low = JsonOf(Odds({"--json", "--pays", "1,2,3,5,8,11,50,100,200", "advise", "AS", "KD", "10H"}));
    EXPECT_EQ(low["decision"].toString(), QStringLiteral("pull back"));
    EXPECT_EQ(low["ev"].toDouble(), -0.186224489796);
    EXPECT_EQ(low["ev_fraction"].toString(), QStringLiteral("-73/392"));
}

TEST_F(OddsCliTest, aBadArgumentGivesOneLineAndStatusTwo)
{
    const std::vector<std::vector<std::string>> bad = {
        {"--pays"},
        {"--pays", "1,2,3"},
        {"--pays", "1,2,3,5,8,11,50,100,x"},
        {"--pays", "1,2,3,5,8,11,50,100,2147483648"},
        {"--database"},
        {"--fast"},
        {"odds"},
        {"advise"},
        {"advise", "AS", "KD"},
        {"advise", "AS", "KD", "QH", "JC", "TS"},
        {"advise", "AS", "as", "KD"},
        {"advise", "AS", "KD", "1H"},
    };
    // No row is empty, so args[0] can label a failure. The pay 2147483648 is one more than a
    // signed 32-bit number holds.
    for (const auto& args : bad) {
        const Result r = Odds(args);
        EXPECT_EQ(r.status, odds_cli::kExitUsage) << args[0];
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    const Result help = Odds({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(Has(help.out, "pelloway-odds [--database FILE] [--pays P1,...,P9] [--json] [advise CARDS...]"));
}

// Options are read as the game and pelloway-registry read theirs: with one
// dash or two, a value after "=" or as the next word, before or after the
// command, and "--" ends them.
TEST_F(OddsCliTest, readsItsCommandLineAsTheOtherProgramsDo)
{
    WriteStore(1, 2);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says; // on standard output for status 0, else on standard error
    };
    const std::string stored = "\"pays\":[2,2,3,5,8,11,50,100,200]";
    const Case cases[] = {
        {{"--database=" + Store(), "--json"}, 0, stored},
        {{"--json", "--database", Store()}, 0, stored},
        {{"-json", "-database", Store()}, 0, stored},
        {{"advise", "AS", "AD", "KC", "--database", Store()}, 0, "ride\n"},
        {{"-h"}, 0, "pelloway-odds --help"},
        {{"--database", Store(), "--", "--json"},
         2,
         "pelloway-odds: unknown command --json (the only command is advise) (see pelloway-odds --help)\n"},
        {{"--database"}, 2, "pelloway-odds: missing value after '--database' (see pelloway-odds --help)\n"},
        {{"-fast"}, 2, "pelloway-odds: unknown option -fast (see pelloway-odds --help)\n"},
        {{"--json=yes"}, 2, "pelloway-odds: unexpected value after '--json' (see pelloway-odds --help)\n"},
    };
    for (const Case& c : cases) {
        const Result r = Odds(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << ": " << r.err;
        EXPECT_TRUE(Has(c.status == 0 ? r.out : r.err, c.says)) << c.args[0] << ": " << r.out << r.err;
    }
}

// Without --database, the game's store: under an absolute XDG_CONFIG_HOME,
// otherwise under $HOME/.config, as its --help says.
TEST_F(OddsCliTest, readsTheGamesStoreWithoutDatabaseOption)
{
    const QString home = dir.filePath(QStringLiteral("home"));
    const QString config = dir.filePath(QStringLiteral("config"));
    const QByteArray savedHome = qgetenv("HOME");
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const bool hadConfig = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    struct Case {
        const char* label;
        std::optional<QString> config; // XDG_CONFIG_HOME; nullopt: unset
        QString store;
    };
    const Case cases[] = {
        {"absolute", config, config + QStringLiteral("/pelloway/registry.db")},
        {"unset", std::nullopt, home + QStringLiteral("/.config/pelloway/registry.db")},
        {"empty", QString(), home + QStringLiteral("/.config/pelloway/registry.db")},
        {"relative", QStringLiteral("config"), home + QStringLiteral("/.config/pelloway/registry.db")},
    };
    ASSERT_TRUE(QDir().mkpath(home));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        qputenv("HOME", home.toLocal8Bit());
        if (c.config)
            qputenv("XDG_CONFIG_HOME", c.config->toLocal8Bit());
        else
            qunsetenv("XDG_CONFIG_HOME");
        const Result r = Odds({});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(Has(r.out, "no store at " + c.store.toStdString())) << r.out;
    }
    // Without a home the game keeps no store and plays with its defaults.
    qunsetenv("HOME");
    qunsetenv("XDG_CONFIG_HOME");
    const Result homeless = Odds({});
    EXPECT_EQ(homeless.status, 0) << homeless.err;
    EXPECT_TRUE(Has(homeless.out, "Pay table (the game's defaults: HOME and XDG_CONFIG_HOME name no home folder for "
                                  "its store):\n"))
        << homeless.out;
    qputenv("HOME", savedHome);
    if (hadConfig)
        qputenv("XDG_CONFIG_HOME", savedConfig);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

TEST_F(OddsCliTest, zeroAndNegativeRatiosAreTakenAsTheGameTakesThem)
{
    const Result zero = Odds({"--json", "--pays", "0,0,0,0,0,0,0,0,0"});
    EXPECT_EQ(zero.status, 0) << zero.err;
    // Nothing ever wins: no bet rides, and bet 3 loses on every losing hand.
    const QJsonObject figures = JsonOf(zero);
    EXPECT_EQ(figures["bet1_rides"].toInteger(), 0);
    EXPECT_EQ(figures["bet2_rides"].toInteger(), 0);
    EXPECT_EQ(figures["house_edge_percent"].toDouble(), 76.121987);
    // The game's own reading of a number: blanks in front, "+", "$" hex.
    const Result read = Odds({"--json", "--pays", " -1,+2,$3,5,8,11,50,100,200"});
    EXPECT_EQ(JsonOf(read)["pays"].toArray(), Pays({-1, 2, 3, 5, 8, 11, 50, 100, 200})) << read.err;
}

} // namespace
