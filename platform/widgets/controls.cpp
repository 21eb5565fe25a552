#include "platform/widgets/controls.h"

#include "platform/widgets/pixel_glyphs.h"

#include <QAccessible>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>

namespace platform {

// ---- TShape ---------------------------------------------------------------

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
}

void TShape::SetBrush(const QColor& color, BrushStyle style)
{
    brushColor_ = color;
    brushStyle_ = style;
    update();
}

void TShape::SetBrushColor(const QColor& color)
{
    SetBrush(color, brushStyle_);
}

void TShape::SetPen(const QColor& color, int width)
{
    penColor_ = color;
    penWidth_ = width;
    update();
}

void TShape::SetPenColor(const QColor& color)
{
    SetPen(color, penWidth_);
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Drawn as at a scale of 1 and shown pixel for pixel, so that a scaled
    // screen shows the same circle and hatching, only larger.
    PaintAsPixelArt(painter, size(), [this](QPainter& art) {
        art.setRenderHint(QPainter::Antialiasing, false);
        // A circle as large as the box allows, centred in it, with the pen
        // inside the box.
        int x = penWidth_ / 2;
        int y = x;
        int w = width() - penWidth_ + 1;
        int h = height() - penWidth_ + 1;
        if (penWidth_ == 0) {
            --w;
            --h;
        }
        const int side = std::min(w, h);
        x += (w - side) / 2;
        y += (h - side) / 2;
        const QRect circle(x, y, side - 1, side - 1);
        QPen pen(penColor_, penWidth_);
        art.setPen(penWidth_ > 0 ? pen : QPen(Qt::NoPen));
        art.setBrush(QBrush(brushColor_, brushStyle_ == BrushStyle::Solid ? Qt::SolidPattern : Qt::DiagCrossPattern));
        art.drawEllipse(circle);
    });
}

void TShape::mousePressEvent(QMouseEvent* event)
{
    pressed_ = true;
    event->accept();
}

void TShape::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_) return;
    pressed_ = false;
    const QPoint at = event->position().toPoint();
    Q_EMIT MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

// ---- TLabel ---------------------------------------------------------------

TLabel::TLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setTextFormat(Qt::PlainText);
    setMargin(0);
    setIndent(0);
}

void TLabel::SetCaption(const QString& caption)
{
    const QString before = text();
    setText(caption);
    if (autoSize_) adjustSize();
    // Qt tells a screen reader nothing when the text of a label with a name
    // of its own changes ("Cash" reading a new amount): say so here.
    if (QAccessible::isActive() && before != caption) {
        QAccessibleTextUpdateEvent update(this, 0, before, caption);
        QAccessible::updateAccessibility(&update);
    }
}

void TLabel::SetAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    if (autoSize_) adjustSize();
}

// ---- TSpeedButton ---------------------------------------------------------

TSpeedButton::TSpeedButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
}

// ---- TSpinButton ----------------------------------------------------------

namespace {

// The arrow glyph's transparent colour.
const QColor kGlyphOlive(127, 127, 0);

// The glyph with its transparent colour made transparent.
QImage WithoutOlive(const QImage& glyph)
{
    QImage transparent = glyph.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < transparent.height(); ++y)
        for (int x = 0; x < transparent.width(); ++x)
            if (transparent.pixelColor(x, y) == kGlyphOlive) transparent.setPixelColor(x, y, Qt::transparent);
    return transparent;
}

} // namespace

QImage TSpinButton::ArrowGlyph(bool pointsUp)
{
    QImage glyph(9, 6, QImage::Format_ARGB32);
    glyph.fill(kGlyphOlive);
    // Rows of 1, 3, 5 and 7 black pixels, centred, with one olive row above
    // and one below.
    for (int row = 0; row < 4; ++row) {
        const int y = pointsUp ? 1 + row : 4 - row;
        const int half = row;
        for (int x = 4 - half; x <= 4 + half; ++x)
            glyph.setPixelColor(x, y, Qt::black);
    }
    return glyph;
}

namespace {

QToolButton* MakeArrow(QWidget* parent, bool up)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(up ? QStringLiteral("UpButton") : QStringLiteral("DownButton"));
    button->setIcon(PixelGlyphIcon(WithoutOlive(TSpinButton::ArrowGlyph(up))));
    button->setIconSize(QSize(9, 6));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(TSpinButton::kRepeatDelayMs);
    button->setAutoRepeatInterval(TSpinButton::kRepeatIntervalMs);
    return button;
}

} // namespace

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent), up_(MakeArrow(this, true)), down_(MakeArrow(this, false))
{
    connect(up_, &QToolButton::clicked, this, &TSpinButton::UpClick);
    connect(down_, &QToolButton::clicked, this, &TSpinButton::DownClick);
}

void TSpinButton::resizeEvent(QResizeEvent*)
{
    const int upHeight = height() / 2;
    up_->setGeometry(0, 0, width(), upHeight);
    down_->setGeometry(0, upHeight, width(), height() - upHeight);
}

// ---- TEdit ----------------------------------------------------------------

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // textEdited comes only from the player and before textChanged, so at
    // that moment `accepted_` still holds the text before the edit.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& edited) {
        const bool lengthens = edited.size() > maxTyped_ && edited.size() >= accepted_.size();
        if (maxTyped_ <= 0 || !lengthens) return;
        const int cursor = std::min(cursorPosition(), int(accepted_.size()));
        revertPending_ = true;
        setText(accepted_);
        setCursorPosition(cursor);
    });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (revertPending_ && text != accepted_) {
            // The report of the edit that was just taken back.
            revertPending_ = false;
            return;
        }
        accepted_ = text;
    });
}

void TEdit::setText(const QString& text)
{
    QLineEdit::setText(text);
    setCursorPosition(0);
}

void TEdit::SetMaxTypedLength(int length)
{
    maxTyped_ = length;
}

void TEdit::SetShownDigits(int digits)
{
    shownDigits_ = digits;
    FitTextMargins();
}

void TEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) FitTextMargins();
}

void TEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    FitTextMargins();
}

void TEdit::FitTextMargins()
{
    if (shownDigits_ <= 0) return;
    // QLineEdit keeps a fixed 2-pixel gap on each side of the text, inside
    // the text margins, inside the frame. Negative margins eat into that
    // gap, never into the frame.
    constexpr int kLineEditGap = 2;
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this);
    const int room = contents.width() - 2 * kLineEditGap;
    const int needed = fontMetrics().horizontalAdvance(QString(shownDigits_, u'0')) + 1;
    const int shortfall = std::clamp(needed - room, 0, 2 * kLineEditGap);
    setTextMargins(-((shortfall + 1) / 2), 0, -(shortfall / 2), 0);
}

// ---- TImage ---------------------------------------------------------------

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage& TImage::Picture() const
{
    if (pending_) {
        picture_ = pending_();
        pending_ = nullptr;
    }
    return picture_;
}

void TImage::SetPicture(const QImage& picture)
{
    pending_ = nullptr;
    picture_ = picture;
    update();
}

void TImage::SetPictureLater(std::function<QImage()> make)
{
    pending_ = std::move(make);
    picture_ = QImage();
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Pixel art: no smoothing when the screen scales the picture.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (const QImage& picture = Picture(); !picture.isNull()) painter.drawImage(QPoint(0, 0), picture);
}

} // namespace platform
