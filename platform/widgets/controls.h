#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QToolButton;

namespace platform {

// A circle drawn inside its box with a brush and a pen. Reports a mouse
// button released after a press on it.
class TShape : public QWidget {
    Q_OBJECT

public:
    enum class BrushStyle { Solid, DiagonalCross };
    explicit TShape(QWidget* parent = nullptr);

    QColor BrushColor() const { return brushColor_; }
    BrushStyle Style() const { return brushStyle_; }
    QColor PenColor() const { return penColor_; }
    int PenWidth() const { return penWidth_; }
    void SetBrush(const QColor& color, BrushStyle style = BrushStyle::Solid);
    void SetBrushColor(const QColor& color);
    void SetPen(const QColor& color, int width = 1);
    void SetPenColor(const QColor& color);
    // A pressable shape is a button to a screen reader, and pressing it
    // there reports what a mouse release in its middle reports; any other
    // shape is a picture only. Off for a new shape.
    bool Pressable() const { return pressable_; }
    void SetPressable(bool pressable) { pressable_ = pressable; }

Q_SIGNALS:
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QColor brushColor_ = Qt::white;
    BrushStyle brushStyle_ = BrushStyle::Solid;
    QColor penColor_ = Qt::black;
    int penWidth_ = 1;
    bool pressed_ = false;
    bool pressable_ = false;
};

// A label that draws no background of its own, like the table's captions.
// Fixed labels keep their box; the others fit their box to the text.
class TLabel : public QLabel {
    Q_OBJECT

public:
    TLabel(const QString& caption, QWidget* parent);
    void SetCaption(const QString& caption);
    void SetAutoSize(bool autoSize);
    bool AutoSize() const { return autoSize_; }

private:
    bool autoSize_ = false;
};

// A flat-less button that takes no keyboard focus, so the table's keyboard
// never moves a focus frame around.
class TSpeedButton : public QPushButton {
    Q_OBJECT

public:
    TSpeedButton(const QString& caption, QWidget* parent);
};

// An up arrow button above a down arrow button. Holding an arrow repeats its
// click, first after 400 ms and then every 100 ms.
class TSpinButton : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;

    explicit TSpinButton(QWidget* parent = nullptr);
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }
    // The 9 x 6 arrow glyph: a black triangle on olive, the transparent colour.
    static QImage ArrowGlyph(bool pointsUp);

Q_SIGNALS:
    void UpClick();
    void DownClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
};

// A one-line edit that takes at most a given number of typed characters but
// keeps any text set by code whole, however long.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);
    // Hides QLineEdit::setText, which leaves the cursor at the end even when
    // the text does not change, so that the edit shows the end of a long
    // text. Called through TEdit, it leaves the cursor at the start.
    void setText(const QString& text);
    void SetMaxTypedLength(int length);
    int MaxTypedLength() const { return maxTyped_; }
    // Narrows the text margins, as far as the frame allows, until this many
    // digits fit between them in the edit's font and width.
    void SetShownDigits(int digits);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitTextMargins();

    int maxTyped_ = 0;
    int shownDigits_ = 0;
    QString accepted_;
    bool revertPending_ = false;
};

// An image control: draws its picture unscaled at its top-left corner. On a
// scaled screen each pixel grows as a block, never smoothed.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);
    // The picture, made now if it was left to be made when needed.
    const QImage& Picture() const;
    void SetPicture(const QImage& picture);
    // Leaves the picture to `make`, run once when the picture is first drawn
    // or asked for; a later SetPicture or SetPictureLater replaces it unrun.
    void SetPictureLater(std::function<QImage()> make);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    mutable QImage picture_;
    mutable std::function<QImage()> pending_;
};

} // namespace platform
