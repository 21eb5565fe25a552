#include "platform/widgets/look.h"

#include "platform/accessibility/accessible_factory.h"
#include "platform/widgets/box_signs.h"
#include "platform/widgets/deferred_icon.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/pixel_glyphs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include <functional>

namespace platform {

namespace {

// Fills the one-pixel outline of `rect`, each edge a whole pixel wide
// (scaled, a whole block), covering the rectangle's full width and height.
void FillOutline(QPainter* painter, const QRect& rect, const QColor& colour)
{
    painter->fillRect(rect.left(), rect.top(), rect.width(), 1, colour);
    painter->fillRect(rect.left(), rect.bottom(), rect.width(), 1, colour);
    painter->fillRect(rect.left(), rect.top(), 1, rect.height(), colour);
    painter->fillRect(rect.right(), rect.top(), 1, rect.height(), colour);
}

// The scale at which `painter` draws: the screen's, or that of the picture
// a widget is rendered into.
qreal PainterScale(const QPainter* painter)
{
    return painter->deviceTransform().m11();
}

// Runs `draw`, which paints within `rect`, as at a scale of 1 and shows the
// result with each pixel a block of the painter's device: on a scaled screen
// a bevel's lines then lie on whole pixels of the layout, as on a plain one,
// only larger. (The base style draws them as lines centred on the pixel
// grid, which a scaled painter puts half a pixel off.) For drawings without
// text only: text is drawn at the device's own resolution.
void DrawAtScaleOne(QPainter* painter, const QRect& rect, const std::function<void(QPainter*)>& draw)
{
    if (rect.isEmpty()) {
        draw(painter);
        return;
    }
    painter->save();
    painter->translate(rect.topLeft());
    PaintAsPixelArt(*painter, rect.size(), [&](QPainter& art) {
        art.translate(-rect.topLeft());
        draw(&art);
    });
    painter->restore();
}

// The "Windows" style in the classic colours, with:
// - the standard OK and cancel glyphs and the boxes' signs as pixel art,
//   and the boxes' buttons in the era's order without icons;
// - a default button's dark frame around the button's whole size, and its
//   pressed face inside it (the base style draws both a pixel short);
// - a highlighted menu item's navy across the item's whole width;
// - on a scaled screen, every drawing without text (bevels, frames, focus
//   dots, check marks, arrows, separators) and a menu title's frame drawn
//   pixel for pixel (DrawAtScaleOne), and the menu bar's bottom line on a
//   whole pixel;
// - the icon of the menu bar's overflow button made when first drawn. A
//   menu bar asks for that icon when it is made, and Qt reads a style's
//   pictures by name with a reader that first loads every image format
//   plugin to ask whether it can read them; the table's menus always fit,
//   so the button and its icon are not drawn at start.
class ClassicStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QPalette standardPalette() const override { return ClassicPalette(); }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (which) {
        case SP_DialogApplyButton:
        case SP_DialogOkButton:
            return PixelGlyphIcon(OkGlyph());
        case SP_DialogCancelButton:
            return PixelGlyphIcon(CancelGlyph());
        // The boxes' signs, which a desktop's icon theme would swap.
        case SP_MessageBoxInformation:
            return PixelGlyphIcon(InformationSign());
        case SP_MessageBoxCritical:
            return PixelGlyphIcon(ErrorSign());
        case SP_ToolBarHorizontalExtensionButton:
            return DeferredStandardIcon(which, baseStyle());
        default:
            return QProxyStyle::standardIcon(which, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data = nullptr) const override
    {
        switch (hint) {
        // The boxes' buttons in the era's order (Yes then No, OK then
        // Cancel) and without icons, whatever a desktop's platform theme
        // says (GNOME's puts them the other way round, with icons).
        case SH_DialogButtonLayout:
            return QDialogButtonBox::WinLayout;
        case SH_DialogButtonBox_ButtonsHaveIcons:
            return 0;
        default:
            return QProxyStyle::styleHint(hint, option, widget, data);
        }
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        DrawAtScaleOne(painter, option->rect,
                       [&](QPainter* p) { DrawPrimitiveAtScaleOne(element, option, p, widget); });
    }

    void DrawPrimitiveAtScaleOne(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
    {
        switch (element) {
        case PE_FrameDefaultButton:
            FillOutline(painter, option->rect, option->palette.color(QPalette::Shadow));
            return;
        case PE_PanelButtonCommand:
            if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
                button && (button->features & QStyleOptionButton::DefaultButton) && (option->state & State_Sunken)) {
                // Pressed, the default button is flat: a dark line inside
                // its frame.
                painter->fillRect(option->rect, option->palette.brush(QPalette::Button));
                FillOutline(painter, option->rect, option->palette.color(QPalette::Dark));
                return;
            }
            break;
        default:
            break;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        if (element == CE_MenuBarEmptyArea && widget && qobject_cast<const QMainWindow*>(widget->parentWidget())) {
            // A main window's menu bar: the face, and a dark line along its
            // bottom edge.
            const QRect& rect = option->rect;
            painter->fillRect(rect, option->palette.brush(QPalette::Button));
            painter->fillRect(rect.left(), rect.bottom(), rect.width(), 1, option->palette.color(QPalette::Dark));
            return;
        }
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            if (element == CE_MenuItem && item->menuItemType == QStyleOptionMenuItem::Separator) {
                DrawAtScaleOne(painter, option->rect,
                               [&](QPainter* p) { QProxyStyle::drawControl(element, option, p, widget); });
                return;
            }
            if (element == CE_MenuItem && (option->state & State_Selected)) {
                // The base style fills all but the item's last column; the
                // highlight runs the item's whole width, between equal
                // margins.
                painter->fillRect(option->rect, option->palette.brush(QPalette::Highlight));
            }
            if (element == CE_MenuBarItem && PainterScale(painter) > 1.0) {
                DrawMenuBarItem(*item, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    // A menu title on a scaled screen: its face and frame as at a scale of
    // 1, then its text, where the base style puts it (moved with the face
    // when pressed), at the device's resolution.
    void DrawMenuBarItem(const QStyleOptionMenuItem& item, QPainter* painter, const QWidget* widget) const
    {
        QStyleOptionMenuItem face = item;
        face.text.clear();
        DrawAtScaleOne(painter, item.rect,
                       [&](QPainter* p) { QProxyStyle::drawControl(CE_MenuBarItem, &face, p, widget); });
        QRect textRect = item.rect;
        if ((item.state & State_Selected) && (item.state & State_Sunken))
            textRect.translate(pixelMetric(PM_ButtonShiftHorizontal, &item, widget),
                               pixelMetric(PM_ButtonShiftVertical, &item, widget));
        int alignment = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        if (!styleHint(SH_UnderlineShortcut, &item, widget)) alignment |= Qt::TextHideMnemonic;
        drawItemText(painter, textRect, alignment, item.palette, item.state & State_Enabled, item.text,
                     QPalette::ButtonText);
    }
};

// The classes for which a desktop theme may give a palette of its own, which
// would win over the application's: each that has one gets the classic
// palette too.
constexpr const char* kThemedClasses[] = {
    "QToolButton",      "QAbstractButton", "QCheckBox", "QRadioButton", "QHeaderView", "QAbstractItemView",
    "QMessageBoxLabel", "QTabBar",         "QLabel",    "QGroupBox",    "QMenu",       "QMenuBar",
    "QTextEdit",        "QTextControl",    "QLineEdit", "QTipLabel",    "QComboBox",   "QPlainTextEdit",
};

} // namespace

QPalette ClassicPalette()
{
    const QColor face(192, 192, 192);
    const QColor white(255, 255, 255);
    const QColor grey(128, 128, 128);
    const QColor black(0, 0, 0);
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? grey : black;
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::ButtonText, text);
        // A disabled edit shows the face: no white ground to type on.
        palette.setColor(group, QPalette::Base, disabled ? face : white);
        palette.setColor(group, QPalette::AlternateBase, face);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::PlaceholderText, grey);
        palette.setColor(group, QPalette::BrightText, white);
        // The bevels: white towards the light, grey and black away from it.
        palette.setColor(group, QPalette::Light, white);
        palette.setColor(group, QPalette::Midlight, face);
        palette.setColor(group, QPalette::Mid, grey);
        palette.setColor(group, QPalette::Dark, grey);
        palette.setColor(group, QPalette::Shadow, black);
        palette.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
        palette.setColor(group, QPalette::HighlightedText, disabled ? grey : white);
        palette.setColor(group, QPalette::Link, QColor(0, 0, 255));
        palette.setColor(group, QPalette::LinkVisited, QColor(128, 0, 128));
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, black);
    }
    return palette;
}

void ApplyClassicLook(QApplication& app)
{
    // Before any window exists, so Qt never keeps a plainer interface for a control.
    InstallAccessibility();
    // The style first: setting it gives the classes their theme palettes again.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(new ClassicStyle(style));
    const QPalette palette = ClassicPalette();
    QApplication::setPalette(palette);
    // Only the classes the theme gave a palette of their own: every widget
    // of a class not named looks through all the named ones for a base
    // class, so each needless entry costs every widget made.
    for (const char* className : kThemedClasses)
        if (QApplication::palette(className) != palette) QApplication::setPalette(palette, className);
    // Also drops the fonts a theme gives some classes (menus, buttons).
    QApplication::setFont(PixelFont(kDefaultFontPixels));
}

} // namespace platform
