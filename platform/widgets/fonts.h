#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The installed family that draws a family the layouts name: "MS Sans Serif"
// and "Times New Roman" are rarely installed, so Liberation Sans and
// Liberation Serif, close in metrics, draw them; any other family is itself.
QString StandInFamily(const QString& family);

// A font as the layouts give it: a family and a height in pixels. The font
// names the stand-in itself rather than leaving it to a substitution: for a
// family that is not installed, Qt first searches every installed font for
// the missing name and for its fallbacks, two searches that cost about a
// twentieth of the table's start-up and draw nothing different. The text
// is drawn without smoothing.
QFont PixelFont(int pixels, bool bold = false, const QString& family = QStringLiteral("MS Sans Serif"));

} // namespace platform
