#include "platform/look.h"

#include "platform/accessible_factory.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace platform {

void ApplyClassicLook(QApplication& app)
{
    // Before any window exists, so Qt never keeps a plainer interface for a control.
    InstallAccessibility();
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(style);
    app.setFont(PixelFont(kDefaultFontPixels));
}

} // namespace platform
