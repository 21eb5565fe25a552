#include "platform/accessibility/accessible_factory.h"

#include "platform/accessibility/accessible_controls.h"
#include "platform/widgets/controls.h"

#include <QAccessible>
#include <QStackedWidget>
#include <QTabWidget>

namespace platform {

QAccessibleInterface* AccessibleControlFactory(const QString& className, QObject* object)
{
    // Qt asks with the most derived class first, then each base in turn, so
    // a card image (a TImage underneath) is answered at the TImage step.
    if (className == QLatin1String(TShape::staticMetaObject.className()))
        if (auto* shape = qobject_cast<TShape*>(object)) return new AccessibleShape(shape);
    if (className == QLatin1String(TImage::staticMetaObject.className()))
        if (auto* image = qobject_cast<TImage*>(object)) return new AccessibleImage(image);
    if (className == QLatin1String(TLabel::staticMetaObject.className()))
        if (auto* label = qobject_cast<TLabel*>(object)) return new AccessibleLabel(label);
    if (className == QLatin1String("QTabWidget"))
        if (auto* pages = qobject_cast<QTabWidget*>(object))
            return new AccessibleShownPages(pages, QAccessible::Client);
    if (className == QLatin1String("QStackedWidget"))
        if (auto* stack = qobject_cast<QStackedWidget*>(object))
            return new AccessibleShownPages(stack, QAccessible::LayeredPane);
    return nullptr;
}

void InstallAccessibility()
{
    // Qt keeps every factory it is given; give it this one once.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleControlFactory);
        return true;
    }();
    (void)installed;
}

} // namespace platform
