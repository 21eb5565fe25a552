#include "platform/command_line.h"

namespace platform {
namespace {

// The word that named an unknown option, as it was written.
QString WrittenAs(const QStringList& arguments, const QString& name)
{
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != QLatin1String("--"); ++i) {
        const QString& word = arguments[i];
        if (word.size() < 2 || !word.startsWith(u'-')) continue;
        const QString written = word.section(u'=', 0, 0);
        if (written.mid(written.startsWith(QLatin1String("--")) ? 2 : 1) == name) return written;
    }
    return QStringLiteral("--") + name;
}

} // namespace

CommandLine::CommandLine(const QList<QCommandLineOption>& options)
    : help_(QStringList{QStringLiteral("h"), QStringLiteral("help")})
{
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOption(help_);
    parser_.addOptions(options);
}

bool CommandLine::Parse(const QStringList& arguments)
{
    problem_.clear();
    if (parser_.parse(arguments)) return true;
    const QStringList unknown = parser_.unknownOptionNames();
    if (!unknown.isEmpty()) {
        problem_ = QStringLiteral("unknown option %1").arg(WrittenAs(arguments, unknown.first()));
    } else {
        // "Missing value after '--database'." and "Unexpected value after
        // '--help'.", as a part of a sentence.
        problem_ = parser_.errorText();
        if (problem_.endsWith(u'.')) problem_.chop(1);
        if (!problem_.isEmpty()) problem_[0] = problem_[0].toLower();
    }
    return false;
}

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc && argv[i]; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace platform
