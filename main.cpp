// Program start.
#include "program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Without any display the toolkit would abort with a long message; say
    // it in one line instead.
    const bool offscreen = qgetenv("QT_QPA_PLATFORM").startsWith("offscreen");
    if (!offscreen && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "pelloway: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return EXIT_FAILURE;
    }
    // A relative XDG_CONFIG_HOME is not valid under the XDG base-directory
    // rules. The store ignores it; drop it for the libraries too (the sound
    // client keeps a folder there), so that nothing is made relative to the
    // folder the game was started in.
    if (const QByteArray config = qgetenv("XDG_CONFIG_HOME"); !config.isEmpty() && !config.startsWith('/'))
        qunsetenv("XDG_CONFIG_HOME");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelloway"));
    return RunPelloway(app);
}
