// pelloway-registry import: registry editor text into the game's key.
#include "tools/registry/commands.h"
#include "tools/registry/file_input.h"
#include "tools/registry/game_key.h"
#include "tools/registry/reg_format.h"
#include "tools/registry/tool_error.h"

#include "platform/conversion.h"
#include "rules/pay_lines.h"
#include "store/registry.h"
#include "store/score_entry.h"
#include "store/score_store.h"

#include <QHash>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace regfile {
namespace {

// The values that the game reads at every start, by their folded names.
struct GameValue {
    bool pay = false;
    int number = 0; // pay line or place
};

QHash<QString, GameValue> GameValues()
{
    QHash<QString, GameValue> values;
    for (int line = 1; line <= rules::kPayLines; ++line)
        values.insert(store::ScoreStore::PayName(line).toCaseFolded(), {true, line});
    for (int place = 1; place <= store::kPlaces; ++place)
        values.insert(store::ScoreStore::ScoreName(place).toCaseFolded(), {false, place});
    return values;
}

// Reads the value as the game does at its start; the failure's message, or
// empty when the game can use it.
QString GameReadProblem(store::ScoreStore& scores, const GameValue& value)
{
    try {
        if (value.pay)
            scores.ReadPay(value.number);
        else
            platform::StrToInt(store::ParseScoreEntry(scores.ReadScore(value.number)).dollarsText);
    } catch (const platform::Exception& error) {
        return error.Message();
    }
    return {};
}

// The first reading: refuses keys other than the game's, counts the values,
// and notes the last line that sets or deletes each value the game reads.
class ImportCheck : public regfile::Handler {
public:
    std::optional<regfile::ParseError> OnSection(const regfile::Section& section) override
    {
        section_ = section;
        inGameKey_ = IsApplicationKey(section.path);
        if (section.removeKey)
            return regfile::ParseError{
                section.line,
                QStringLiteral("deleting a key ([-%1]) is not supported").arg(regfile::ShownText(section.path))};
        if (!inGameKey_ && !IsAncestorOfApplicationKey(section.path)) return OtherKey();
        return std::nullopt;
    }
    std::optional<regfile::ParseError> OnRecord(const regfile::Record& record) override
    {
        if (!inGameKey_) return OtherKey(); // a parent key's section holds values
        (record.remove ? deleted : written) += 1;
        const QString folded = record.value.name.toCaseFolded();
        if (gameValues_.contains(folded)) lastLines[folded] = record.line;
        return std::nullopt;
    }

    int written = 0;
    int deleted = 0;
    QHash<QString, int> lastLines; // folded name: line

private:
    std::optional<regfile::ParseError> OtherKey() const
    {
        return regfile::ParseError{section_.line, QStringLiteral("only the key [%1] can be imported, not [%2]")
                                                      .arg(ApplicationKeyPath(), regfile::ShownText(section_.path))};
    }

    QHash<QString, GameValue> gameValues_ = GameValues();
    regfile::Section section_;
    bool inGameKey_ = false;
};

// The second reading: writes each value of the game's key as it comes.
class ImportWriter : public regfile::Handler {
public:
    explicit ImportWriter(store::TRegistry& registry) : registry_(registry) {}
    std::optional<regfile::ParseError> OnSection(const regfile::Section& section) override
    {
        inGameKey_ = IsApplicationKey(section.path);
        return std::nullopt;
    }
    std::optional<regfile::ParseError> OnRecord(const regfile::Record& record) override
    {
        if (!inGameKey_) return std::nullopt; // the check let only empty sections through
        if (record.remove)
            registry_.DeleteValue(record.value.name);
        else
            registry_.WriteValue(record.value.name, record.value.type, record.value.data);
        return std::nullopt;
    }

private:
    store::TRegistry& registry_;
    bool inGameKey_ = false;
};

} // namespace

int Import(const Options& options)
{
    const QString shownName = options.UsesStandardStream() ? QStringLiteral("<stdin>") : options.file;
    QString problem;
    const auto bytes = ReadInput(options.UsesStandardStream() ? QString() : options.file, shownName, problem);
    if (!bytes) {
        PrintError(problem);
        return kExitFailure;
    }
    const auto lineError = [&](int line, const QString& message) {
        return QStringLiteral("%1:%2: %3").arg(shownName).arg(line).arg(message);
    };

    ImportCheck check;
    const auto checked = regfile::Read(*bytes, check);
    if (const auto* error = std::get_if<regfile::ParseError>(&checked)) {
        PrintError(lineError(error->line, error->message));
        return kExitFailure;
    }

    store::TRegistry registry(options.database);
    registry.SetRootKey(store::HKEY_USERS);
    registry.OpenStore();
    problem = registry.StoreProblem();
    if (!problem.isEmpty()) {
        PrintError(problem);
        return kExitFailure;
    }
    bool createdKey = false;
    try {
        store::TRegistry::Transaction transaction(registry);
        store::ScoreStore scores(registry);
        // A new key starts as the game's first run makes it, so that the
        // values the file leaves out are there for the game to read.
        if (!scores.OpenApplicationKey()) {
            scores.CreateApplicationKeyWithDefaults();
            createdKey = true;
        }
        ImportWriter writer(registry);
        const auto read = regfile::Read(*bytes, writer);
        if (const auto* error = std::get_if<regfile::ParseError>(&read)) { // the first reading passed
            PrintError(lineError(error->line, error->message));
            return kExitFailure;
        }

        // In the order of the file, the values the game would stumble on.
        const QHash<QString, GameValue> gameValues = GameValues();
        QList<std::pair<int, QString>> touched;
        for (auto it = check.lastLines.cbegin(); it != check.lastLines.cend(); ++it)
            touched.append({it.value(), it.key()});
        std::sort(touched.begin(), touched.end());
        for (const auto& [line, folded] : touched) {
            const QString why = GameReadProblem(scores, gameValues.value(folded));
            if (why.isEmpty()) continue;
            const QString message = lineError(line, QStringLiteral("the game could not read this value at its start "
                                                                   "(\"%1\")")
                                                        .arg(regfile::ShownText(why)));
            if (!options.force) {
                PrintError(message + QStringLiteral("; nothing was imported (--force imports it all the same)"));
                return kExitFailure;
            }
            PrintError(QStringLiteral("warning: ") + message);
        }
        transaction.Commit();
    } catch (const store::ERegistryException& error) {
        PrintError(error.OneLine() + QStringLiteral("; nothing was imported"));
        return kExitFailure;
    }
    const bool ansi = std::get<regfile::Header>(checked).encoding == regfile::Encoding::Windows1252;
    std::printf("%s\n",
                QStringLiteral("Imported %1 values and %2 deletions from %3%4 into %5%6")
                    .arg(check.written)
                    .arg(check.deleted)
                    .arg(shownName, ansi ? QStringLiteral(" (read as Windows-1252)") : QString(), options.database,
                         createdKey ? QStringLiteral(", in a new key with the game's defaults") : QString())
                    .toLocal8Bit()
                    .constData());
    return 0;
}

} // namespace regfile
