// The program itself, started as a player starts it: a display that cannot
// be opened gives one clear line and status 1, --help and --version answer
// without any display, and the toolkit takes none of its own options from
// the command line.
#include "tests/support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct DisplayCase {
    const char* name;
    const char* display; // nullptr: not set
    const char* firstWords;
    const char* waylandDisplay = nullptr; // nullptr: not set
    const char* platform = "xcb";         // QT_QPA_PLATFORM; nullptr: not set, the game chooses
};

void PrintTo(const DisplayCase& c, std::ostream* out)
{
    *out << c.name;
}

QProcessEnvironment GameEnvironment(const QTemporaryDir& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

class DisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTest, aDisplayThatCannotBeOpenedGivesOneLineAndStatusOne)
{
    const DisplayCase& c = GetParam();
    QTemporaryDir dir;
    QProcessEnvironment env = GameEnvironment(dir);
    if (c.platform)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
    else
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (c.waylandDisplay) {
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QString::fromLatin1(c.waylandDisplay));
        // A session's runtime folder, where the Wayland client looks for the
        // compositor (without one it says so on a line of its own).
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkdir(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    }
    if (c.display)
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
    else
        env.remove(QStringLiteral("DISPLAY"));
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(PELLOWAY_PROGRAM), {});
    ASSERT_TRUE(game.waitForFinished(20000));
    const QString errors = QString::fromLocal8Bit(game.readAllStandardError());
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(game.exitCode(), 1);
    const QStringList lines = errors.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << errors.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QString::fromLatin1(c.firstWords))) << lines[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Start, DisplayTest,
    ::testing::Values(DisplayCase{"unset", nullptr, "pelloway: no display found"},
                      DisplayCase{"noServer", ":987", "pelloway: cannot open the display \":987\""},
                      DisplayCase{"malformed", "no display here", "pelloway: cannot open the display"},
                      DisplayCase{"badScreen", ":x.y", "pelloway: cannot open the display"},
                      // Wayland alone, with no compositor there: what is missing, whether
                      // Qt's Wayland plugin is installed or not.
                      DisplayCase{"waylandOnly", nullptr, "pelloway: no X display is set", "nowhere-9", nullptr},
                      DisplayCase{"neitherOpens", ":987", "pelloway: cannot open the display \":987\", and ",
                                  "nowhere-9", nullptr}),
    [](const ::testing::TestParamInfo<DisplayCase>& param) { return std::string(param.param.name); });

struct AnswerCase {
    const char* name;
    QStringList arguments;
    const char* firstLine;
    const char* alsoSays; // nullptr: the text is the first line alone
};

void PrintTo(const AnswerCase& c, std::ostream* out)
{
    *out << c.name;
}

class AnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// Printed and done, with no display at all and no window-system plugin
// named: the text on standard output, nothing on standard error, status 0.
TEST_P(AnswerTest, printsItsTextAndExitsWithoutADisplay)
{
    const AnswerCase& c = GetParam();
    QTemporaryDir dir;
    QProcessEnvironment env = GameEnvironment(dir);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess game;
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(PELLOWAY_PROGRAM), c.arguments);
    ASSERT_TRUE(game.waitForFinished(20000));
    const QString output = QString::fromLocal8Bit(game.readAllStandardOutput());
    const QString errors = QString::fromLocal8Bit(game.readAllStandardError());
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.exitCode(), 0) << errors.toStdString();
    EXPECT_EQ(errors, QString());
    const QStringList lines = output.split(u'\n');
    EXPECT_EQ(lines.first(), QString::fromLatin1(c.firstLine)) << output.toStdString();
    EXPECT_TRUE(output.endsWith(u'\n')) << output.toStdString();
    if (c.alsoSays)
        EXPECT_TRUE(output.contains(QString::fromLatin1(c.alsoSays))) << output.toStdString();
    else
        EXPECT_EQ(lines.size(), 2) << output.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("config")))) << "the answer made a store folder";
}

INSTANTIATE_TEST_SUITE_P(
    Start, AnswerTest,
    ::testing::Values(
        AnswerCase{"help",
                   {QStringLiteral("--help")},
                   "Usage: pelloway [--help | --version]",
                   "$XDG_CONFIG_HOME/pelloway/registry.db"},
        AnswerCase{"version", {QStringLiteral("--version")}, "pelloway " PELLOWAY_VERSION, nullptr},
        // The first of the two counts; ignored arguments before it change nothing.
        AnswerCase{"versionFirst",
                   {QStringLiteral("--version"), QStringLiteral("--help")},
                   "pelloway " PELLOWAY_VERSION,
                   nullptr},
        AnswerCase{"afterIgnored",
                   {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--help")},
                   "Usage: pelloway [--help | --version]",
                   "pelloway-registry"},
        // An option is a word after one dash or two.
        AnswerCase{"shortHelp", {QStringLiteral("-h")}, "Usage: pelloway [--help | --version]", "pelloway-registry"},
        AnswerCase{"oneDashVersion", {QStringLiteral("-version")}, "pelloway " PELLOWAY_VERSION, nullptr}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) { return std::string(param.param.name); });

// Toolkit options and every other argument change nothing: the game comes up
// on the platform that QT_QPA_PLATFORM names and runs until it is ended.
// After "--" even --help is an ignored argument.
TEST(ProgramStartTest, otherArgumentsAreIgnored)
{
    const QStringList options[] = {
        {QStringLiteral("-platform"), QStringLiteral("nosuchplatform")},
        {QStringLiteral("-reverse"), QStringLiteral("-style"), QStringLiteral("nosuchstyle")},
        // Words that hold the letters of an option are not that option.
        {QStringLiteral("-hx"), QStringLiteral("--helpme"), QStringLiteral("-stylesheet"), QStringLiteral("help"),
         QStringLiteral("version")},
        {QStringLiteral("--"), QStringLiteral("--help"), QStringLiteral("--version")},
    };
    for (const QStringList& arguments : options) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        QTemporaryDir dir;
        QProcessEnvironment env = GameEnvironment(dir);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess game;
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(PELLOWAY_PROGRAM), arguments);
        ASSERT_TRUE(game.waitForStarted(5000));
        EXPECT_FALSE(game.waitForFinished(2000)) << "the game ended: " << game.readAllStandardError().toStdString();
        const QString errors = QString::fromLocal8Bit(game.readAllStandardError());
        EXPECT_FALSE(errors.contains(QStringLiteral("nosuch"))) << errors.toStdString();
        game.kill();
        game.waitForFinished(5000);
    }
}

} // namespace
