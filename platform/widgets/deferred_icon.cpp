/*
 * Hands out a QIcon whose engine holds just a request for a standard icon. Painting, pixmap and
 * size queries all pass through Icon(), which asks the style on first use and keeps the answer.
 */
#include "platform/widgets/deferred_icon.h"

#include "platform/widgets/pixel_glyphs.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace platform {

namespace {

class DeferredStandardIconEngine final : public QIconEngine {
public:
    DeferredStandardIconEngine(QStyle::StandardPixmap which, QStyle* style) : which_(which), style_(style) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // QIcon::pixmap applies the scale itself, so it is given the size AskedIconSize derives,
        // not the engine's own.
        return Icon().pixmap(AskedIconSize(size, scale), scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // The copy carries the request, not a fetched icon, so it asks the style again.
    QIconEngine* clone() const override { return new DeferredStandardIconEngine(which_, style_); }

private:
    const QIcon& Icon()
    {
        // A null result is not remembered: the next call asks again.
        if (icon_.isNull()) icon_ = (style_ ? style_.data() : QApplication::style())->standardIcon(which_);
        return icon_;
    }

    QStyle::StandardPixmap which_;
    // Turns null when the style is destroyed, which selects the fallback in Icon().
    QPointer<QStyle> style_;
    QIcon icon_;
};

} // namespace

QIcon DeferredStandardIcon(QStyle::StandardPixmap which, QStyle* style)
{
    // The QIcon takes ownership of the engine.
    return QIcon(new DeferredStandardIconEngine(which, style));
}

} // namespace platform
