#include "platform/widgets/look.h"

#include "platform/accessibility/accessible_factory.h"
#include "platform/widgets/deferred_icon.h"
#include "platform/widgets/fonts.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

namespace platform {

namespace {

// The "Windows" style, with the icon of the menu bar's overflow button
// made when first drawn. A menu bar asks for that icon when it is made, and
// Qt reads a style's pictures by name with a reader that first loads every
// image format plugin to ask whether it can read them; the table's menus
// always fit, so the button and its icon are not drawn at start.
class ClassicStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton) return DeferredStandardIcon(which, baseStyle());
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

} // namespace

void ApplyClassicLook(QApplication& app)
{
    // Before any window exists, so Qt never keeps a plainer interface for a control.
    InstallAccessibility();
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(new ClassicStyle(style));
    app.setFont(PixelFont(kDefaultFontPixels));
}

} // namespace platform
