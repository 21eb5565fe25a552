#include "platform/display_platform.h"

#include <QByteArrayList>
#include <QtGlobal>

namespace platform {

DisplayEnvironment ReadDisplayEnvironment()
{
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
}

QByteArray ChooseQtPlatform(const DisplayEnvironment& environment)
{
    if (!environment.qtPlatform.isEmpty()) return {};
    QByteArrayList platforms;
    if (!environment.display.isEmpty()) platforms << "xcb";
    if (!environment.waylandDisplay.isEmpty()) platforms << "wayland";
    return platforms.join(';');
}

QByteArray CannotOpenMessage(const QByteArray& platforms, const DisplayEnvironment& environment,
                             bool waylandPluginMissing)
{
    const QByteArrayList tried = platforms.split(';');
    const auto triedKind = [&tried](const char* kind) {
        for (const QByteArray& platform : tried)
            if (platform.trimmed().startsWith(kind)) return true;
        return false;
    };
    QByteArrayList parts;
    // Where Wayland alone was tried, the missing X display is half the
    // story: say it first.
    const bool noX = environment.display.isEmpty();
    if (triedKind("xcb") || (triedKind("wayland") && noX)) {
        if (noX)
            parts << "no X display is set (DISPLAY is empty; XWayland gives one on a Wayland desktop)";
        else
            parts << "cannot open the display \"" + environment.display + '"';
    }
    if (triedKind("wayland")) {
        if (waylandPluginMissing)
            parts << "the Wayland display needs Qt's Wayland plugin (Debian package qt6-wayland), which is not "
                     "installed";
        else if (environment.waylandDisplay.isEmpty())
            parts << "no Wayland display is set (WAYLAND_DISPLAY is empty)";
        else
            parts << "cannot open the Wayland display \"" + environment.waylandDisplay + '"';
    }
    if (parts.isEmpty()) parts << "cannot open the display platform \"" + platforms + '"';
    return "pelloway: " + parts.join(", and ");
}

} // namespace platform
