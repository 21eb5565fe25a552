// Draws the 62 card pictures, the window icon and the icon at each size of
// the desktop's icon theme into OUTDIR, or lays the stored pictures out on
// contact sheets for a look at them.
#include "tools/cards/card_names.h"
#include "tools/cards/contact_sheet.h"
#include "tools/cards/dib.h"
#include "tools/cards/pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>

#include <cstdio>

namespace {

// A file counts as written only when it opens and takes every byte; a short write is reported like
// a failed open.
bool Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

bool WritePng(const QString& path, const art::Canvas& picture)
{
    QImageWriter writer(path, "png");
    if (writer.write(art::ToImage(picture))) return true;
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

bool WriteAll(const QString& out)
{
    QDir().mkpath(out);
    const QStringList names = art::CardNames();
    for (int i = 0; i < names.size(); ++i) {
        const art::Canvas card = i < 52 ? art::DrawFace(i % 13 + 1, art::Suit(i / 13)) : art::DrawBack(i - 51);
        const QByteArray dib = art::EncodeDib(card);
        if (dib.size() != art::kDibBytes) {
            std::fprintf(stderr, "%s came out %lld bytes\n", qPrintable(names[i]), static_cast<long long>(dib.size()));
            return false;
        }
        if (!Write(out + QLatin1Char('/') + names[i] + QStringLiteral(".dib"), dib)) return false;
    }
    if (!WritePng(out + QStringLiteral("/icon.png"), art::DrawIcon())) return false;
    for (const int size : art::kThemeIconSizes)
        if (!WritePng(out + QStringLiteral("/icon-%1.png").arg(size), art::DrawThemeIcon(size))) return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // args[0] is the program name. A lone argument with a leading dash is not taken as OUTDIR, so
    // a mistyped option ends at the usage text.
    if (args.size() == 2 && !args[1].startsWith(QLatin1Char('-'))) return WriteAll(args[1]) ? 0 : 1;
    if (args.size() == 4 && args[1] == QLatin1String("--contact-sheet"))
        return art::WriteContactSheets(args[2], args[3]) ? 0 : 1;
    std::fprintf(stderr, "usage: pelloway-make-cards OUTDIR\n"
                         "       pelloway-make-cards --contact-sheet OUTDIR SHEETDIR\n");
    return 2;
}
