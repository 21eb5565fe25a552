/*
 * Makes icons and drawings out of pixel art whose pixels keep hard edges on scaled screens. Glyphs
 * come from character rows or from the caller, and PixelGlyphIcon pairs each with a disabled
 * picture, embossing one if none is given. The icon engine serves a pixmap request by opening a
 * transparent canvas of the exact device size and running its own paint on it. PaintAsPixelArt
 * does the reverse for drawn shapes: it paints small first, then enlarges the result unsmoothed.
 */
#include "platform/widgets/pixel_glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QtGlobal>

#include <cstring>

namespace platform {

namespace {

class PixelGlyphEngine final : public QIconEngine {
public:
    PixelGlyphEngine(QImage normal, QImage disabled) : normal_(std::move(normal)), disabled_(std::move(disabled)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const QImage& glyph = Glyph(mode);
        const QRect at(rect.topLeft() + Offset(rect.size(), glyph.size()), glyph.size());
        painter->save();
        // The painter may arrive with smoothing on; under a scale it would blend neighbouring
        // glyph pixels at their edges.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(at, glyph);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // Drawn multiplies by the scale itself, so it needs layout pixels: before Qt 6.8 a request
        // for 32 at scale 2 becomes 16 here and a canvas of 32 there.
        return Drawn(AskedIconSize(size, scale), mode, state, scale);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {normal_.size()}; }

    QIconEngine* clone() const override { return new PixelGlyphEngine(normal_, disabled_); }

    QString key() const override { return QStringLiteral("PixelGlyphEngine"); }

private:
    // The active and selected modes share the normal picture.
    const QImage& Glyph(QIcon::Mode mode) const { return mode == QIcon::Disabled ? disabled_ : normal_; }

    // Whole pixels, so that no glyph pixel straddles two device pixels.
    static QPoint Offset(const QSize& room, const QSize& glyph)
    {
        // A 13 x 10 glyph in a 16 x 16 room lands at (1, 3), the odd pixel going to the right. A
        // glyph larger than the room can get a negative offset and then overhangs it.
        return {(room.width() - glyph.width()) / 2, (room.height() - glyph.height()) / 2};
    }

    // The glyph centred in `size` at `scale`: a picture exactly as large as
    // asked, which Qt then draws without scaling it again.
    QPixmap Drawn(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
    {
        if (size.isEmpty()) return QPixmap();
        QImage canvas(qRound(size.width() * scale), qRound(size.height() * scale), QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so that paint works in layout pixels: 16 at a scale of 1.5
        // fills a canvas of 24.
        canvas.setDevicePixelRatio(scale);
        canvas.fill(Qt::transparent);
        {
            // The inner block ends the painter before the canvas is turned into a pixmap.
            QPainter painter(&canvas);
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        }
        return QPixmap::fromImage(canvas);
    }

    QImage normal_;
    QImage disabled_;
};

} // namespace

QIcon PixelGlyphIcon(const QImage& glyph, const QImage& disabled)
{
    const QImage normal = glyph.convertToFormat(QImage::Format_ARGB32);
    // The QIcon takes ownership of the engine.
    return QIcon(new PixelGlyphEngine(normal, disabled.isNull() ? EmbossedGlyph(normal)
                                                                : disabled.convertToFormat(QImage::Format_ARGB32)));
}

QSize AskedIconSize(const QSize& size, qreal scale)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    return QSize(qRound(size.width() / scale), qRound(size.height() / scale));
#else
    Q_UNUSED(scale);
    return size;
#endif
}

QImage EmbossedGlyph(const QImage& glyph)
{
    // No larger than the glyph, so the white of its last column and row falls outside and is
    // dropped by the bounds check below.
    QImage embossed(glyph.size(), QImage::Format_ARGB32);
    embossed.fill(Qt::transparent);
    // White goes first and grey second, so grey wins where they meet: with (0, 0) and (1, 1) both
    // drawn, (1, 1) ends grey and white shows only at (2, 2).
    for (const auto& [colour, offset] : {std::pair{QColor(Qt::white), 1}, std::pair{QColor(128, 128, 128), 0}})
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (qAlpha(glyph.pixel(x, y)) != 0 && embossed.rect().contains(x + offset, y + offset))
                    embossed.setPixelColor(x + offset, y + offset, colour);
    return embossed;
}

QImage GlyphFromRows(std::initializer_list<const char*> rows, std::initializer_list<std::pair<char, QRgb>> colours)
{
    // The longest row sets the width; a shorter one stays transparent at its right end.
    int width = 0;
    for (const char* row : rows)
        width = std::max(width, int(std::strlen(row)));
    QImage glyph(width, int(rows.size()), QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    int y = 0;
    for (const char* row : rows) {
        // The search does not stop at a match, so a character listed twice takes its last colour.
        for (int x = 0; row[x] != '\0'; ++x)
            for (const auto& [name, colour] : colours)
                if (row[x] == name) glyph.setPixel(x, y, colour);
        ++y;
    }
    return glyph;
}

QImage OkGlyph()
{
    return GlyphFromRows(
        {
            "...........GG",
            "..........GGG",
            ".........GGG.",
            "........GGG..",
            "GG.....GGG...",
            "GGG...GGG....",
            ".GGG.GGG.....",
            "..GGGGG......",
            "...GGG.......",
            "....G........",
        },
        {{'G', qRgb(0, 128, 0)}});
}

QImage CancelGlyph()
{
    return GlyphFromRows(
        {
            "RR......RR",
            "RRR....RRR",
            ".RRR..RRR.",
            "..RRRRRR..",
            "...RRRR...",
            "..RRRRRR..",
            ".RRR..RRR.",
            "RRR....RRR",
            "RR......RR",
        },
        {{'R', qRgb(255, 0, 0)}});
}

void PaintAsPixelArt(QPainter& painter, const QSize& size, const std::function<void(QPainter&)>& paint)
{
    if (size.isEmpty()) return;
    // The device transform includes the device pixel ratio, so a scaled screen is noticed even
    // when the painter has no scaling of its own.
    if (painter.deviceTransform().m11() <= 1.0) {
        painter.save();
        paint(painter);
        painter.restore();
        return;
    }
    // Its device pixel ratio stays 1, so `paint` uses the same layout coordinates here as in the
    // direct branch.
    QImage art(size, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        QPainter artist(&art);
        paint(artist);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), size), art);
    painter.restore();
}

} // namespace platform
