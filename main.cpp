// Program start.
#include "game/program.h"
#include "platform/command_line.h"
#include "platform/display_platform.h"

#include <QApplication>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

const char kUsage[] = R"(Usage: pelloway [--help | --version]

Pelloway is a single-player casino five-card stud table game. You put down
three equal bets of play money and see three of your five cards; you may pull
back the first bet before the fourth card turns up and the second before the
fifth. The bets still on the table are paid by a nine-line pay table, which
can be edited in the game. Cashing out enters your cash in the ten-place
high-score table.

-h, --help  Prints this text and exits.
--version   Prints the version and exits.
An option may be written with one dash or two; any other argument is
ignored, and so is everything after "--". QT_QPA_PLATFORM names the window
system ("offscreen" runs the game without a display).

The pay table and the high scores are kept in
  $XDG_CONFIG_HOME/pelloway/registry.db
or in ~/.config/pelloway/registry.db when XDG_CONFIG_HOME is unset, empty or
not an absolute path.

The tools:
  pelloway-registry  copies the pay table and the high scores to and from a
                     .reg file
  pelloway-odds      tells what a pay table is worth, and when to pull back
                     a bet
Their manual pages, and the game's: pelloway-registry(1), pelloway-odds(1),
pelloway(6).
)";
const char kVersion[] = "pelloway " PELLOWAY_VERSION "\n";

// "-h", "--help" and "--version" are answered before any display is
// opened: the exit status of printing the text. Every other argument is
// ignored, and "--" ends the options.
std::optional<int> AnswerFromCommandLine(int argc, char** argv)
{
    const QCommandLineOption version(QStringLiteral("version"));
    platform::CommandLine commandLine({version});
    // A word that it does not know is not the game's: not an error.
    commandLine.Parse(platform::ArgumentsOf(argc, argv));
    // Only the two are known; the first of them counts.
    const QStringList found = commandLine.OptionNames();
    if (found.isEmpty()) return std::nullopt;
    const char* text = found.first() == QLatin1String("version") ? kVersion : kUsage;
    // A text that could not be written whole (a full disk, a closed pipe)
    // is a failure.
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return EXIT_SUCCESS;
    std::fprintf(stderr, "pelloway: cannot write to standard output\n");
    return EXIT_FAILURE;
}

// The toolkit's messages while it opens the display. A display that cannot
// be opened ends in a fatal message with advice for another audience and an
// abort: say it in one line and exit with status 1 instead. Other messages
// are passed on once the toolkit is up.
struct HeldMessage {
    QtMsgType type;
    const char* category;
    QString text;
};
QList<HeldMessage>& Held()
{
    static QList<HeldMessage> held;
    return held;
}

void HoldStartMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        bool waylandPluginMissing = false;
        for (const HeldMessage& held : Held())
            waylandPluginMissing |=
                held.text.contains(QLatin1String("Could not find the Qt platform plugin \"wayland"));
        const QByteArray line = platform::CannotOpenMessage(qgetenv("QT_QPA_PLATFORM"),
                                                            platform::ReadDisplayEnvironment(), waylandPluginMissing);
        std::fprintf(stderr, "%s\n", line.constData());
        std::fflush(stderr);
        _exit(EXIT_FAILURE);
    }
    Held().append({type, context.category, message});
}

void PassOnHeldMessages()
{
    for (const HeldMessage& held : Held()) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category);
        qt_message_output(held.type, context, held.text);
    }
    Held().clear();
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> status = AnswerFromCommandLine(argc, argv)) return *status;
    // Without any display the toolkit would abort with a long message; say
    // it in one line instead.
    const platform::DisplayEnvironment environment = platform::ReadDisplayEnvironment();
    const bool offscreen = environment.qtPlatform.startsWith("offscreen");
    if (!offscreen && environment.display.isEmpty() && environment.waylandDisplay.isEmpty()) {
        std::fprintf(stderr, "pelloway: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return EXIT_FAILURE;
    }
    // X11 (XWayland on a Wayland desktop) before Wayland, unless the player
    // chose: see ChooseQtPlatform.
    if (const QByteArray platforms = platform::ChooseQtPlatform(environment); !platforms.isEmpty())
        qputenv("QT_QPA_PLATFORM", platforms);
    // A relative XDG_CONFIG_HOME is not valid under the XDG base-directory
    // rules. The store ignores it; drop it for the libraries too (the sound
    // client keeps a folder there), so that nothing is made relative to the
    // folder the game was started in.
    if (const QByteArray config = qgetenv("XDG_CONFIG_HOME"); !config.isEmpty() && !config.startsWith('/'))
        qunsetenv("XDG_CONFIG_HOME");
    // Beyond --help and --version the game reads no command line: the
    // toolkit gets only the program's name, so none of its own options
    // (-reverse, -platform, -style ...) applies. The platform still comes
    // from QT_QPA_PLATFORM.
    int toolkitArgc = 1;
    char programName[] = "pelloway";
    char* toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    const QtMessageHandler handler = qInstallMessageHandler(HoldStartMessages);
    QApplication app(toolkitArgc, toolkitArgv);
    qInstallMessageHandler(handler);
    PassOnHeldMessages();
    QApplication::setApplicationName(QStringLiteral("pelloway"));
    return RunPelloway(app);
}
