// Program start.
#include "game/display_platform.h"
#include "game/program.h"

#include <QApplication>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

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
        const QByteArray line =
            CannotOpenMessage(qgetenv("QT_QPA_PLATFORM"), ReadDisplayEnvironment(), waylandPluginMissing);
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
    // Without any display the toolkit would abort with a long message; say
    // it in one line instead.
    const bool offscreen = qgetenv("QT_QPA_PLATFORM").startsWith("offscreen");
    if (!offscreen && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "pelloway: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return EXIT_FAILURE;
    }
    // X11 (XWayland on a Wayland desktop) before Wayland, unless the player
    // chose: see ChooseQtPlatform.
    if (const QByteArray platforms = ChooseQtPlatform(ReadDisplayEnvironment()); !platforms.isEmpty())
        qputenv("QT_QPA_PLATFORM", platforms);
    // A relative XDG_CONFIG_HOME is not valid under the XDG base-directory
    // rules. The store ignores it; drop it for the libraries too (the sound
    // client keeps a folder there), so that nothing is made relative to the
    // folder the game was started in.
    if (const QByteArray config = qgetenv("XDG_CONFIG_HOME"); !config.isEmpty() && !config.startsWith('/'))
        qunsetenv("XDG_CONFIG_HOME");
    // The game reads no command line: the toolkit gets only the program's
    // name, so none of its own options (-reverse, -platform, -style ...)
    // applies. The platform still comes from QT_QPA_PLATFORM.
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
