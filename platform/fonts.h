#pragma once

#include <QFont>
#include <QString>

namespace platform {

// A font as the layouts give it: a family and a height in pixels.
QFont PixelFont(int pixels, bool bold = false, const QString& family = QStringLiteral("MS Sans Serif"));

} // namespace platform
