#include "tools/screenshots/font_sheets.h"

#include "platform/widgets/fonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRawFont>

namespace {

struct Face {
    const char* file;
    const char* named;
    int pixels;
    bool bold;
};

constexpr Face kFaces[] = {
    {"sans-11-regular", "MS Sans Serif", 11, false}, {"sans-11-bold", "MS Sans Serif", 11, true},
    {"sans-13-regular", "MS Sans Serif", 13, false}, {"sans-13-bold", "MS Sans Serif", 13, true},
    {"sans-16-regular", "MS Sans Serif", 16, false}, {"sans-16-bold", "MS Sans Serif", 16, true},
    {"serif-16-bold", "Times New Roman", 16, true},
};

constexpr int kColumns = 16;
constexpr int kMargin = 8;
constexpr int kGap = 6;
const QString kSample = QStringLiteral("Pelloway for 95: Wager $5, Cash:  $ 100.  The quick brown fox jumps over "
                                       "the lazy dog.");
const QString kLatinSample = QStringLiteral("José Ñúñez, Zoë Müller-Lüdenscheid, Ægir Þórsson, £5 ©");

// The characters the face draws, printable ASCII then Latin-1, in rows of
// kColumns, each row starting at a multiple of kColumns.
QList<QList<char16_t>> Rows(const QRawFont& raw)
{
    QList<QList<char16_t>> rows;
    for (char16_t start = 0x20; start < 0x100; start += kColumns) {
        QList<char16_t> row;
        for (char16_t ch = start; ch < start + kColumns; ++ch)
            if (ch != 0x7F && ch != 0xA0 && !(ch > 0x7F && ch < 0xA0) && raw.supportsCharacter(QChar(ch))) row << ch;
        if (!row.isEmpty()) rows << row;
    }
    return rows;
}

QImage DrawSheet(const Face& face, qreal scale)
{
    const QFont font = platform::PixelFont(face.pixels, face.bold, QString::fromLatin1(face.named));
    const QFont caption = platform::PixelFont(11);
    const QFontMetrics metrics(font), captionMetrics(caption);
    const QList<QList<char16_t>> rows = Rows(QRawFont::fromFont(font));
    int cell = 0;
    for (const QList<char16_t>& row : rows)
        for (char16_t ch : row)
            cell = std::max(cell, metrics.horizontalAdvance(QChar(ch)));
    cell += kGap;
    const int line = metrics.height() + kGap;
    const int codeWidth = captionMetrics.horizontalAdvance(QStringLiteral("U+0000")) + kGap;
    const bool latin = rows.size() > 6;
    const int width = std::max({codeWidth + kColumns * cell, metrics.horizontalAdvance(kSample),
                                latin ? metrics.horizontalAdvance(kLatinSample) : 0}) +
                      2 * kMargin;
    const int height = 2 * kMargin + captionMetrics.height() + kGap + int(rows.size()) * line + kGap +
                       (latin ? 2 : 1) * metrics.height();

    QImage sheet(QSize(width, height) * scale, QImage::Format_RGB32);
    sheet.setDevicePixelRatio(scale);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.setPen(Qt::black);
    int y = kMargin;
    painter.setFont(caption);
    painter.drawText(kMargin, y + captionMetrics.ascent(),
                     QStringLiteral("%1 %2, %3 pixels (%4 %5)")
                         .arg(QRawFont::fromFont(font).familyName(), face.bold ? QStringLiteral("Bold") : "Regular")
                         .arg(face.pixels)
                         .arg(QString::fromLatin1(face.named), face.bold ? QStringLiteral("bold") : "regular"));
    y += captionMetrics.height() + kGap;
    for (const QList<char16_t>& row : rows) {
        painter.setFont(caption);
        painter.setPen(Qt::darkGray);
        painter.drawText(kMargin, y + metrics.ascent(),
                         QStringLiteral("U+%1").arg(row.first() & ~(kColumns - 1), 4, 16, QLatin1Char('0')).toUpper());
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (char16_t ch : row)
            painter.drawText(kMargin + codeWidth + (ch % kColumns) * cell, y + metrics.ascent(), QString(QChar(ch)));
        y += line;
    }
    y += kGap;
    painter.drawText(kMargin, y + metrics.ascent(), kSample);
    if (latin) painter.drawText(kMargin, y + metrics.height() + metrics.ascent(), kLatinSample);
    return sheet;
}

} // namespace

QList<FontSheet> DrawFontSheets(qreal scale)
{
    QList<FontSheet> sheets;
    for (const Face& face : kFaces)
        sheets.append({QStringLiteral("font-%1.png").arg(QLatin1String(face.file)), DrawSheet(face, scale)});
    return sheets;
}
