#include "tools/cards/contact_sheet.h"

#include "tools/cards/card_names.h"
#include "tools/cards/dib.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

namespace art {
namespace {

constexpr int kGap = 6;
constexpr int kColumns = 13;

QImage Scaled(const QImage& image, int factor)
{
    QImage out(image.width() * factor, image.height() * factor, QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, image.pixel(x / factor, y / factor));
    return out;
}

} // namespace

bool WriteContactSheets(const QString& outDir, const QString& sheetDir)
{
    const QStringList names = CardNames();
    QDir().mkpath(sheetDir + QStringLiteral("/cards"));
    const int rows = int((names.size() + kColumns - 1) / kColumns);
    QImage sheet(kGap + kColumns * (kCardWidth + kGap), kGap + rows * (kCardHeight + kGap), QImage::Format_RGB32);
    sheet.fill(qRgb(0, 128, 0));
    for (int i = 0; i < names.size(); ++i) {
        QFile file(outDir + QLatin1Char('/') + names[i] + QStringLiteral(".dib"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return false;
        }
        const QByteArray bytes = file.readAll();
        const std::optional<Canvas> card = DecodeDib(bytes);
        if (!card) {
            std::fprintf(stderr, "%s is not a 4-bit bitmap\n", qPrintable(file.fileName()));
            return false;
        }
        QFile copy(sheetDir + QStringLiteral("/cards/") + names[i] + QStringLiteral(".dib"));
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(copy.fileName()));
            return false;
        }
        const int ox = kGap + (i % kColumns) * (kCardWidth + kGap);
        const int oy = kGap + (i / kColumns) * (kCardHeight + kGap);
        for (int y = 0; y < card->Height(); ++y)
            for (int x = 0; x < card->Width(); ++x) {
                const Rgb& p = kPalette[card->At(x, y) & 0x0F];
                sheet.setPixel(ox + x, oy + y, qRgb(p.r, p.g, p.b));
            }
    }
    const bool ok = sheet.save(sheetDir + QStringLiteral("/cards-contact-1x.png")) &&
                    Scaled(sheet, 3).save(sheetDir + QStringLiteral("/cards-contact-3x.png"));
    if (!ok) std::fprintf(stderr, "cannot write the contact sheets in %s\n", qPrintable(sheetDir));
    return ok;
}

} // namespace art
