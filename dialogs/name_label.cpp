#include "dialogs/name_label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextBoundaryFinder>

namespace {

// The grapheme boundary at `at`, or the next one after it.
qsizetype GraphemeBoundary(const QString& text, qsizetype at)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(at);
    if (graphemes.isAtBoundary()) return at;
    const qsizetype next = graphemes.toNextBoundary();
    return next < 0 ? text.size() : next;
}

} // namespace

TNameLabel::TNameLabel(QWidget* parent) : TLabel(QString(), parent) {}

QString TNameLabel::ShownText() const
{
    const QString whole = text();
    const QFontMetrics metrics = fontMetrics();
    const int reach = width() + metrics.maxWidth();
    // Twice as many characters each round, until they reach past the edge.
    for (qsizetype count = 64; count < whole.size(); count *= 2) {
        if (count < kMostLaidOut && metrics.horizontalAdvance(whole.left(count)) <= reach) continue;
        // Not inside a grapheme: the boundary is looked for in a bounded
        // piece of the text after the cut.
        count = qMin(count, kMostLaidOut);
        return whole.left(GraphemeBoundary(whole.left(count + 64), count));
    }
    return whole;
}

void TNameLabel::paintEvent(QPaintEvent*)
{
    // As QLabel draws plain text without a frame, margin or indent (its
    // direction that of the whole text, tabs expanded), on the part that
    // shows.
    const Qt::LayoutDirection direction = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int(QStyle::visualAlignment(direction, alignment())) | Qt::TextExpandTabs |
                      (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawItemText(&painter, contentsRect(), flags, option.palette, isEnabled(), ShownText(), foregroundRole());
}
