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
    // Every glyph pixel is the text's colour or its ground, at every scale,
    // so that text keeps to the palette's colours.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace platform
