#include "platform/widgets/fonts.h"

namespace platform {

QString StandInFamily(const QString& family)
{
    if (family == QLatin1String("MS Sans Serif")) return QStringLiteral("Liberation Sans");
    if (family == QLatin1String("Times New Roman")) return QStringLiteral("Liberation Serif");
    return family;
}

QFont PixelFont(int pixels, bool bold, const QString& family)
{
    QFont font(StandInFamily(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace platform
