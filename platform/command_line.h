#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>

namespace platform {

// The command line as each of the game's programs reads it, over
// QCommandLineParser: an option is a whole word after one dash or two
// ("-h", "--help"), a value follows its option as the next word or after
// "=" ("--database FILE", "--database=FILE"), options may stand before or
// after the other words, and "--" ends the options. "-h" and "--help" ask
// for the usage in every program.
class CommandLine {
public:
    explicit CommandLine(const QList<QCommandLineOption>& options);

    // Reads `arguments`, the program's name first. False when a word is
    // wrong, and Problem() says which; the words that were right are read
    // all the same.
    bool Parse(const QStringList& arguments);
    // A few words without a full stop: "unknown option --fast", "missing
    // value after '--database'".
    QString Problem() const { return problem_; }

    bool HelpAsked() const { return parser_.isSet(help_); }
    bool IsSet(const QCommandLineOption& option) const { return parser_.isSet(option); }
    // The option's value, the last one when it was given more than once.
    QString Value(const QCommandLineOption& option) const { return parser_.value(option); }
    // The options found, by the name each was written with, in their order.
    QStringList OptionNames() const { return parser_.optionNames(); }
    // The other words, in their order.
    QStringList Words() const { return parser_.positionalArguments(); }

private:
    QCommandLineParser parser_;
    QCommandLineOption help_;
    QString problem_;
};

// argv as text, for a program that reads its command line before it has
// an application object.
QStringList ArgumentsOf(int argc, char** argv);

} // namespace platform
