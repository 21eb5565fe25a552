#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace platform {

// Makes the screen reader see the platform controls as the player does:
// pressable shapes as buttons, other shapes and images as pictures, labels
// with their text. Safe to call more than once; must run before any accessible
// interface of these controls is asked for, since Qt keeps the first one.
void InstallAccessibility();

// The factory InstallAccessibility installs: an interface for the platform
// controls that need their own, null for any other class.
QAccessibleInterface* AccessibleControlFactory(const QString& className, QObject* object);

} // namespace platform
