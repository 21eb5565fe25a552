#include "platform/look.h"

#include "platform/accessible_factory.h"

#include <QApplication>
#include <QFont>
#include <QStyle>
#include <QStyleFactory>

namespace platform {

void ApplyClassicLook(QApplication& app)
{
    // Before any window exists, so Qt never keeps a plainer interface for a control.
    InstallAccessibility();
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) app.setStyle(style);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(kDefaultFontPixels);
    app.setFont(font);
}

} // namespace platform
