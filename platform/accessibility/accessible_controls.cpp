/*
 * Describes the program's own shapes, images, labels and page holders to assistive technology
 * through Qt's accessibility interfaces. Answers are read from the live widget at each call and
 * not stored, so they follow changes in caption, state or visible page. A press asked for by a
 * screen reader is passed on as the shape's ordinary mouse signal, and a label's caption can be
 * read and located character by character. Containers offer only the children that are currently
 * shown.
 */
#include "platform/accessibility/accessible_controls.h"

#include "platform/widgets/controls.h"

#include <QFontMetrics>
#include <QStackedWidget>
#include <QStyle>

namespace platform {

// ---- AccessibleShape ------------------------------------------------------

AccessibleShape::AccessibleShape(TShape* shape) : QAccessibleWidget(shape, QAccessible::Button) {}

TShape* AccessibleShape::shape() const
{
    // The cast holds because the constructor accepts nothing but a TShape.
    return static_cast<TShape*>(widget());
}

bool AccessibleShape::IsPressable() const
{
    // Read each time: a shape may be made pressable after its interface exists.
    return shape()->Pressable();
}

QAccessible::Role AccessibleShape::role() const
{
    // Overrides the fixed Button role given to the base class, so a shape that cannot be pressed
    // is announced as a picture.
    return IsPressable() ? QAccessible::Button : QAccessible::Graphic;
}

QStringList AccessibleShape::actionNames() const
{
    QStringList names;
    // A disabled shape takes no mouse either, so it offers nothing to press.
    if (IsPressable() && shape()->isEnabled()) names << pressAction();
    names << QAccessibleWidget::actionNames();
    return names;
}

void AccessibleShape::doAction(const QString& actionName)
{
    // Actions other than a press belong to the base class, whose names actionNames also lists.
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Checked again because the shape may have been disabled or made unpressable since its actions
    // were listed.
    if (!IsPressable() || !shape()->isEnabled()) return;
    // The report a left click in the middle of the shape would give.
    Q_EMIT shape()->MouseUp(Qt::LeftButton, Qt::NoModifier, shape()->width() / 2, shape()->height() / 2);
}

// ---- AccessibleImage ------------------------------------------------------

AccessibleImage::AccessibleImage(TImage* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

// ---- AccessibleLabel ------------------------------------------------------

AccessibleLabel::AccessibleLabel(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

TLabel* AccessibleLabel::label() const
{
    return static_cast<TLabel*>(widget());
}

QString AccessibleLabel::text(QAccessible::Text t) const
{
    QString result = QAccessibleWidget::text(t);
    // The caption only fills in when the base class has no name, so a name set on purpose wins.
    if (t == QAccessible::Name && result.isEmpty()) result = label()->text();
    return result;
}

void* AccessibleLabel::interface_cast(QAccessible::InterfaceType t)
{
    // The result travels as void*, so it must be converted to the text interface first; a plain
    // `this` could point at the wrong base.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

// A label has no selection, which is reported as an empty range at 0.
void AccessibleLabel::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString AccessibleLabel::text(int startOffset, int endOffset) const
{
    const QString caption = label()->text();
    // A negative or too large end means the end of the caption. For "Bets", (1, -1) gives "ets",
    // (2, 9) gives "ts" and (4, 4) gives nothing.
    if (endOffset < 0 || endOffset > caption.size()) endOffset = int(caption.size());
    if (startOffset < 0 || startOffset >= endOffset) return QString();
    return caption.mid(startOffset, endOffset - startOffset);
}

int AccessibleLabel::characterCount() const
{
    return int(label()->text().size());
}

// Gives the top left corner of the text in the label's own coordinates; characterRect adds the
// offset within the line and the move to the screen.
QPoint AccessibleLabel::TextOrigin() const
{
    // As QLabel lays out one line of plain text: inside the margins, aligned.
    const QFontMetrics metrics(label()->font());
    const QSize textSize(metrics.horizontalAdvance(label()->text()), metrics.height());
    const int margin = label()->margin();
    const QRect inside = label()->contentsRect().adjusted(margin, margin, -margin, -margin);
    // visualAlignment swaps left and right for right-to-left layouts, so the computed place
    // follows the direction of the label.
    return QStyle::alignedRect(label()->layoutDirection(),
                               QStyle::visualAlignment(label()->layoutDirection(), label()->alignment()), textSize,
                               inside)
        .topLeft();
}

QRect AccessibleLabel::characterRect(int offset) const
{
    const QString caption = label()->text();
    if (offset < 0 || offset >= caption.size()) return QRect();
    const QFontMetrics metrics(label()->font());
    const QPoint origin = TextOrigin();
    // A character starts where the text before it ends, so the whole prefix is measured: offset 2
    // of "Bets" begins after the width of "Be".
    const int left = origin.x() + metrics.horizontalAdvance(caption.left(offset));
    const QRect local(left, origin.y(), metrics.horizontalAdvance(caption.at(offset)), metrics.height());
    // Only the corner is mapped to the screen, as the move leaves the size unchanged.
    return QRect(label()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleLabel::offsetAtPoint(const QPoint& point) const
{
    // The point is in screen coordinates, like the rectangles it is tested against; a point
    // outside the characters gives -1.
    for (int offset = 0; offset < characterCount(); ++offset)
        if (characterRect(offset).contains(point)) return offset;
    return -1;
}

QString AccessibleLabel::attributes(int, int* startOffset, int* endOffset) const
{
    // One run without attributes covers the whole caption.
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

// ---- AccessibleShownPages -------------------------------------------------

AccessibleShownPages::AccessibleShownPages(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

// childCount, child and indexOfChild all go through this list, so that their numbering agrees. Its
// order must stay the same for all three.
QList<QWidget*> AccessibleShownPages::ShownChildren() const
{
    if (auto* stack = qobject_cast<QStackedWidget*>(widget())) {
        // An empty stack has no current page and so no children.
        if (QWidget* page = stack->currentWidget()) return {page};
        return {};
    }
    QList<QWidget*> shown;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // isHidden is used and not isVisible, so children still count while the container itself
        // is not on screen. Child windows are left out because they stand on their own.
        if (child && !child->isWindow() && !child->isHidden()) shown.append(child);
    }
    return shown;
}

int AccessibleShownPages::childCount() const
{
    return int(ShownChildren().size());
}

QAccessibleInterface* AccessibleShownPages::child(int index) const
{
    const QList<QWidget*> shown = ShownChildren();
    // The list is built anew on each call, so an index obtained before a page change may now be
    // out of range.
    if (index < 0 || index >= shown.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(shown[index]);
}

int AccessibleShownPages::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child) return -1;
    // An object that is not a widget casts to null, which is never in the list, so the answer is
    // -1.
    return int(ShownChildren().indexOf(qobject_cast<QWidget*>(child->object())));
}

} // namespace platform
