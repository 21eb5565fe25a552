#include "tools/cards/contact_sheet.h"

#include "tools/cards/card_names.h"
#include "tools/cards/dib.h"

#include "platform/bitmap_loader.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <string_view>

namespace art {
namespace {

constexpr int kGap = 6;
// One column per rank, so the 52 faces fill four rows, one to a suit, and the backs follow in the
// fifth.
constexpr int kColumns = 13;
// Each picture's name sits under it in a 5 x 7 pixel font.
constexpr int kGlyphW = 5, kGlyphH = 7, kLabelGap = 3;
// A cell includes the gap to its right and below; the sheet adds one more kGap for the left and
// top margins.
constexpr int kCellW = kCardWidth + kGap;
constexpr int kCellH = kCardHeight + kLabelGap + kGlyphH + kGap;

// The letters and digits the picture names are made of, seven rows of five
// pixels each, '#' for ink: typed in rather than taken from a font, so the
// sheets come out the same on every machine.
struct Glyph {
    char ch;
    std::string_view rows;
};
// This must cover every character CardNames can produce. A name with any other letter makes
// DrawLabel fail, and the whole run with it.
constexpr Glyph kFont[] = {
    {'0', ".###. #...# #..## #.#.# ##..# #...# .###."}, {'1', "..#.. .##.. ..#.. ..#.. ..#.. ..#.. .###."},
    {'2', ".###. #...# ....# ...#. ..#.. .#... #####"}, {'3', "##### ...#. ..#.. ...#. ....# #...# .###."},
    {'4', "...#. ..##. .#.#. #..#. ##### ...#. ...#."}, {'5', "##### #.... ####. ....# ....# #...# .###."},
    {'6', "..##. .#... #.... ####. #...# #...# .###."}, {'7', "##### ....# ...#. ..#.. .#... .#... .#..."},
    {'8', ".###. #...# #...# .###. #...# #...# .###."}, {'9', ".###. #...# #...# .#### ....# ...#. .##.."},
    {'A', ".###. #...# #...# ##### #...# #...# #...#"}, {'B', "####. #...# #...# ####. #...# #...# ####."},
    {'C', ".###. #...# #.... #.... #.... #...# .###."}, {'D', "###.. #..#. #...# #...# #...# #..#. ###.."},
    {'H', "#...# #...# #...# ##### #...# #...# #...#"}, {'J', "..### ...#. ...#. ...#. ...#. #..#. .##.."},
    {'K', "#...# #..#. #.#.. ##... #.#.. #..#. #...#"}, {'Q', ".###. #...# #...# #...# #.#.# #..#. .##.#"},
    {'S', ".#### #.... #.... .###. ....# ....# ####."}, {'T', "##### ..#.. ..#.. ..#.. ..#.. ..#.. ..#.."},
};

const Glyph* Find(char ch)
{
    for (const Glyph& g : kFont)
        if (g.ch == ch) return &g;
    return nullptr;
}

// Draws the name centred on x, its top at y, in white; false when it holds
// a character the font lacks.
bool DrawLabel(QImage& sheet, const QString& name, int cx, int y)
{
    // Each letter advances six pixels, less the space after the last: "AC" is 11 wide and runs
    // from cx - 5 to cx + 5.
    const int width = int(name.size()) * (kGlyphW + 1) - 1;
    int x = cx - width / 2;
    for (const QChar ch : name) {
        const Glyph* g = Find(ch.toLatin1());
        // Letters before the missing one are already drawn by now, which does no harm as the
        // caller then abandons the sheet.
        if (!g) return false;
        // Glyph rows are separated by a space, so the stride is six: row 2, column 3 is character
        // 15.
        for (int j = 0; j < kGlyphH; ++j)
            for (int i = 0; i < kGlyphW; ++i)
                if (g->rows[std::size_t(j * (kGlyphW + 1) + i)] == '#')
                    sheet.setPixel(x + i, y + j, qRgb(255, 255, 255));
        x += kGlyphW + 1;
    }
    return true;
}

QImage Scaled(const QImage& image, int factor)
{
    // Each pixel becomes a solid square without smoothing: at factor 3, output columns 0 to 2 read
    // source column 0.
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
    QImage sheet(kGap + kColumns * kCellW, kGap + rows * kCellH, QImage::Format_RGB32);
    sheet.fill(qRgb(0, 128, 0));
    for (int i = 0; i < names.size(); ++i) {
        QFile file(outDir + QLatin1Char('/') + names[i] + QStringLiteral(".dib"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return false;
        }
        const QByteArray bytes = file.readAll();
        const std::optional<QImage> card = platform::DecodeDib(bytes);
        if (!card) {
            std::fprintf(stderr, "%s cannot be read as a bitmap\n", qPrintable(file.fileName()));
            return false;
        }
        QFile copy(sheetDir + QStringLiteral("/cards/") + names[i] + QStringLiteral(".dib"));
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(copy.fileName()));
            return false;
        }
        const int ox = kGap + (i % kColumns) * kCellW;
        const int oy = kGap + (i / kColumns) * kCellH;
        for (int y = 0; y < card->height(); ++y)
            for (int x = 0; x < card->width(); ++x)
                sheet.setPixel(ox + x, oy + y, card->pixel(x, y));
        if (!DrawLabel(sheet, names[i], ox + kCardWidth / 2, oy + kCardHeight + kLabelGap)) {
            std::fprintf(stderr, "no glyph for a letter of %s\n", qPrintable(names[i]));
            return false;
        }
    }
    const bool ok = sheet.save(sheetDir + QStringLiteral("/cards-contact-1x.png")) &&
                    Scaled(sheet, 3).save(sheetDir + QStringLiteral("/cards-contact-3x.png"));
    if (!ok) std::fprintf(stderr, "cannot write the contact sheets in %s\n", qPrintable(sheetDir));
    return ok;
}

} // namespace art
