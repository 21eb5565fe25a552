#include "platform/widgets/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QResource>
#include <QStringList>
#include <QtGlobal>

namespace platform {

namespace {

struct Face {
    const char* named; // the family as the layouts name it
    int pixels;
    const char* family;   // the family of the drawn face
    const char* files[2]; // its styles in the resources, regular and bold
};

// Times New Roman is used only in bold, so only its bold is drawn.
constexpr Face kFaces[] = {
    {"MS Sans Serif", 11, "Pelloway Sans 11", {":/fonts/sans-11-regular.ttf", ":/fonts/sans-11-bold.ttf"}},
    {"MS Sans Serif", 13, "Pelloway Sans 13", {":/fonts/sans-13-regular.ttf", ":/fonts/sans-13-bold.ttf"}},
    {"MS Sans Serif", 16, "Pelloway Sans 16", {":/fonts/sans-16-regular.ttf", ":/fonts/sans-16-bold.ttf"}},
    {"Times New Roman", 16, "Pelloway Serif 16", {":/fonts/serif-16-bold.ttf", nullptr}},
};

// Registers both styles of `face` with the font database; false when one
// would not load, which is said once on the console.
bool LoadFace(const Face& face)
{
    for (const char* file : face.files) {
        if (!file) continue;
        // Read in place: the faces are stored uncompressed.
        const QResource resource{QString::fromLatin1(file)};
        const int id = resource.isValid() ? QFontDatabase::addApplicationFontFromData(resource.uncompressedData()) : -1;
        if (id < 0 || !QFontDatabase::applicationFontFamilies(id).contains(QLatin1String(face.family))) {
            qWarning("pelloway: the font %s did not load; its text comes from the system's fonts", file);
            return false;
        }
    }
    return true;
}

} // namespace

QString FaceFamily(const QString& family, int pixels)
{
    // Each face's load, once a run: whether it loaded.
    static QHash<const Face*, bool> loaded;
    for (const Face& face : kFaces) {
        if (face.pixels != pixels || family != QLatin1String(face.named)) continue;
        auto known = loaded.constFind(&face);
        if (known == loaded.constEnd()) known = loaded.insert(&face, LoadFace(face));
        return *known ? QString::fromLatin1(face.family) : QString();
    }
    return QString();
}

QFont PixelFont(int pixels, bool bold, const QString& family)
{
    const QString face = FaceFamily(family, pixels);
    QFont font(face.isEmpty() ? QStringLiteral("Sans Serif") : face);
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Every glyph pixel is the text's colour or its ground, as on the era's
    // screens; the outlines lie on the pixel grid, so no hinting moves them.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace platform
