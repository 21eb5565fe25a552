#pragma once

#include <QAccessibleWidget>

namespace platform {

class TImage;
class TLabel;
class TShape;

// A pressable shape is a button; pressing it through the screen reader does
// what releasing the mouse on it does. Any other shape is a picture only.
class AccessibleShape : public QAccessibleWidget {
public:
    explicit AccessibleShape(TShape* shape);

    QAccessible::Role role() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    TShape* shape() const;
    bool IsPressable() const;
};

// A picture, named by what it shows (a card image names its card).
class AccessibleImage : public QAccessibleWidget {
public:
    explicit AccessibleImage(TImage* image);
};

// A caption. Its name is its accessible name or else its text, as Qt names
// labels; its text is always readable through the text interface, so a
// read-out named "Cash" still tells the amount it shows.
class AccessibleLabel : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleLabel(TLabel* label);

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface: read-only, no selection, no cursor.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    TLabel* label() const;
    // Where the caption's text starts, in the label's coordinates.
    QPoint TextOrigin() const;
};

// A page control (QTabWidget) or its stack of pages (QStackedWidget): a
// screen reader is told only what shows. Hidden children, such as a tab
// bar hidden with its scroll buttons, are left out, and of a stack only the
// current page is a child.
class AccessibleShownPages : public QAccessibleWidget {
public:
    AccessibleShownPages(QWidget* widget, QAccessible::Role role);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QWidget*> ShownChildren() const;
};

} // namespace platform
