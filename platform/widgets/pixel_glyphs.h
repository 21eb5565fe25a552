#pragma once

#include <QIcon>
#include <QImage>

#include <functional>
#include <initializer_list>
#include <utility>

class QPainter;
class QSize;

namespace platform {

// A glyph of pixel art as an icon. On a screen scaled N times each pixel of
// the glyph is drawn as an N x N block, never smoothed; a size larger than
// the glyph shows it centred on a transparent ground. The disabled icon is
// `disabled`, or the glyph embossed (EmbossedGlyph) when that is null.
QIcon PixelGlyphIcon(const QImage& glyph, const QImage& disabled = QImage());

// The size in layout pixels that an icon engine's scaledPixmap() was asked
// for: before Qt 6.8 the size arrives in device pixels.
QSize AskedIconSize(const QSize& size, qreal scale);

// A disabled glyph in the classic look: its drawn (not transparent) pixels in
// white one pixel down and to the right, and over them the same pixels in
// grey (128, 128, 128), on a transparent ground.
QImage EmbossedGlyph(const QImage& glyph);

// A glyph written as rows of characters, each naming its pixel's colour in
// `colours`; any other character is transparent.
QImage GlyphFromRows(std::initializer_list<const char*> rows, std::initializer_list<std::pair<char, QRgb>> colours);

// The standard OK button's glyph: a green check mark; and the cancel
// button's: a red cross. Both on a transparent ground.
QImage OkGlyph();
QImage CancelGlyph();

// Paints with `paint` on a transparent picture of `size` pixels at a scale
// of 1, then shows the picture at the painter's origin with each of its
// pixels as a block of the painter's device, unsmoothed: drawn shapes look
// on a scaled screen as they do on a plain one, only larger. At a scale of 1
// it paints on the painter itself, which gives the same pixels.
void PaintAsPixelArt(QPainter& painter, const QSize& size, const std::function<void(QPainter&)>& paint);

} // namespace platform
