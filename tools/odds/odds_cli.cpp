#include "tools/odds/odds_cli.h"

#include "platform/command_line.h"
#include "platform/conversion.h"
#include "platform/exceptions.h"
#include "rules/pay_lines.h"
#include "store/registry.h"
#include "store/score_store.h"
#include "store/store_folder.h"
#include "tools/odds/odds_report.h"

#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace odds_cli {
namespace {

const char kHelp[] = R"(Usage:
  pelloway-odds [--database FILE] [--pays P1,...,P9] [--json] [advise CARDS...]
  pelloway-odds --help

Without "advise": what the pay table is worth under best play. The expected
return per hand in bets (each of the three bets is one unit), the house edge
in percent of one bet, the money bet per hand, how many three-card sets let
bet 1 ride and how many four-card sets let bet 2 ride, the probability of
each final hand, and a strategy chart. A bet rides exactly when riding has a
positive expectation given the cards seen; at exactly zero it is pulled back.
Every figure is worked out exactly over all deals and rounded once.

advise CARDS
        Three cards (bet 1) or four (bet 2), such as "advise AS KD 10H" or
        "advise th jh qh 2c": a rank A, 2-10, T, J, Q or K and a suit C, D,
        H or S, in either case. Says "ride" or "pull back", with what
        riding wins per bet on average, as an exact fraction and in decimals.

--pays P1,...,P9
        The nine ratios from "Pair of Tens or Higher" (P1) to "Royal Flush"
        (P9), written as the game reads them (zero and negative ones too).
        The store is then not read.
--database FILE
        The store to read the pay table from, as --database FILE or
        --database=FILE. Without it, the game's own:
        $XDG_CONFIG_HOME/pelloway/registry.db, or
        $HOME/.config/pelloway/registry.db when XDG_CONFIG_HOME is unset,
        empty or not an absolute path. With no store or no pay table in it,
        the game's defaults 1,2,3,5,8,11,50,100,200. The store is only read,
        never created.
--json  One JSON object instead of text: for a table "pays",
        "return_per_hand", "house_edge_percent", "bet1_rides", "bet2_rides",
        "final_hands" and more; for advise "decision" ("ride" or "pull
        back"), "ev" and "ev_fraction" ("p/q", or "0").
-h, --help
        Prints this text and exits.

Options may stand before or after the other words, each written with one
dash or two; "--" ends them.

The exit status is 0 on success, 1 when the store cannot be read, 2 for a
bad argument.
)";

struct Options {
    bool help = false;
    bool json = false;
    std::optional<std::string> database;
    std::optional<odds::PayTable> pays;
    bool advise = false;
    std::vector<std::string> cards;
};

struct UsageError {
    std::string message;
};

// Splitting keeps empty pieces, so the count is the commas plus one: "1,2,3" gives 3 and is
// refused, and an empty text counts as 1. The first piece that StrToInt rejects ends the parse,
// and its message becomes a usage error.
odds::PayTable ParsePays(const std::string& text)
{
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char(','));
    if (parts.size() != rules::kPayLines)
        throw UsageError{"--pays needs nine ratios separated by commas, got " + std::to_string(parts.size())};
    odds::PayTable pays{};
    for (int i = 0; i < rules::kPayLines; ++i) {
        try {
            pays[std::size_t(i)] = platform::StrToInt(parts[i]);
        } catch (const platform::Exception& error) {
            throw UsageError{"--pays: " + error.Message().toStdString()};
        }
    }
    return pays;
}

// The first word that is not an option is the command, the others its cards.
Options Parse(const std::vector<std::string>& args)
{
    const QCommandLineOption database(QStringLiteral("database"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption pays(QStringLiteral("pays"), QString(), QStringLiteral("P1,...,P9"));
    const QCommandLineOption json(QStringLiteral("json"));
    platform::CommandLine commandLine({database, pays, json});
    QStringList arguments = {QStringLiteral("pelloway-odds")};
    for (const std::string& arg : args)
        arguments.append(QString::fromStdString(arg));
    if (!commandLine.Parse(arguments)) throw UsageError{commandLine.Problem().toStdString()};

    Options options;
    options.help = commandLine.HelpAsked();
    if (options.help) return options;
    options.json = commandLine.IsSet(json);
    if (!commandLine.Value(database).isEmpty()) options.database = commandLine.Value(database).toStdString();
    if (commandLine.IsSet(pays)) options.pays = ParsePays(commandLine.Value(pays).toStdString());
    const QStringList words = commandLine.Words();
    if (!words.isEmpty()) {
        if (words.first() != QLatin1String("advise"))
            throw UsageError{"unknown command " + words.first().toStdString() + " (the only command is advise)"};
        options.advise = true;
        for (qsizetype i = 1; i < words.size(); ++i)
            options.cards.push_back(words[i].toStdString());
    }
    return options;
}

struct StoreError {
    std::string message;
};

// The pay table as the game would load it, only read: the defaults when
// there is no store or no key yet (the game would write those at its first
// start), otherwise Pay1 .. Pay9 as they are, with the game's errors.
odds::PayTable StoredPays(const QString& path, std::string& source)
{
    const QFileInfo file(path);
    const std::string shown = path.toStdString();
    odds::PayTable defaults{};
    std::copy(store::kDefaultPays.begin(), store::kDefaultPays.end(), defaults.begin());
    // Without a home the game keeps no store, and plays with its defaults.
    if (path.isEmpty()) {
        source = "the game's defaults: HOME and XDG_CONFIG_HOME name no home folder for its store";
        return defaults;
    }
    // An empty file is a store not yet begun: it has no pay table.
    if (!store::AnythingAt(path) || (file.isFile() && file.size() == 0)) {
        source =
            "the game's defaults: " + (file.exists() ? "the store " + shown + " is empty" : "no store at " + shown);
        return defaults;
    }
    // Read-only, so that the tool never writes or makes a store.
    store::TRegistry registry(path);
    registry.SetReadOnly();
    registry.SetRootKey(store::HKEY_USERS);
    store::ScoreStore scores(registry);
    bool opened = false;
    try {
        opened = scores.OpenApplicationKey();
    } catch (const platform::Exception& error) {
        // A store that is locked, damaged or another program's.
        throw StoreError{error.Message().toStdString()};
    }
    if (!opened) {
        const QString problem = registry.StoreProblem();
        if (!problem.isEmpty()) throw StoreError{problem.toStdString()};
        source = "the game's defaults: the store " + shown + " has no pay table yet";
        return defaults;
    }
    odds::PayTable pays{};
    try {
        for (int line = 1; line <= rules::kPayLines; ++line)
            pays[std::size_t(line - 1)] = scores.ReadPay(line);
    } catch (const store::ERegistryException& error) {
        throw StoreError{shown + ": " + error.OneLine().toStdString()};
    } catch (const platform::Exception& error) {
        throw StoreError{shown + ": " + error.Message().toStdString()};
    }
    source = "from the store " + shown;
    return pays;
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    std::vector<rules::Card> seen;
    try {
        options = Parse(args);
        // Help needs neither cards nor a store, but Parse must first accept every argument: --help
        // beside an unknown option is still a usage error.
        if (options.help) {
            out << kHelp;
            return 0;
        }
        if (options.advise) {
            std::string error;
            const auto cards = odds::ParseSeenCards(options.cards, error);
            if (!cards) throw UsageError{error};
            seen = *cards;
        }
    } catch (const UsageError& error) {
        err << "pelloway-odds: " << error.message << " (see pelloway-odds --help)\n";
        return kExitUsage;
    }

    odds::PayTable pays{};
    std::string source;
    // A table given with --pays wins over --database, whose file is then not opened.
    if (options.pays) {
        pays = *options.pays;
        source = "given with --pays";
    } else {
        try {
            pays = StoredPays(options.database ? QString::fromStdString(*options.database)
                                               : store::TRegistry::DefaultDatabasePath(),
                              source);
        } catch (const StoreError& error) {
            err << "pelloway-odds: " << error.message << "\n";
            return kExitFailure;
        }
    }

    if (options.advise) {
        const AdviceReport report{pays, source, options.cards, odds::Advise(seen, pays)};
        options.json ? PrintAdviceJson(report, out) : PrintAdvice(report, out);
    } else {
        const TableReport report{pays, source, odds::Evaluate(pays)};
        options.json ? PrintTableJson(report, out) : PrintTable(report, out);
    }
    return 0;
}

} // namespace odds_cli
