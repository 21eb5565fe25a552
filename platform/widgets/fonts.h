#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The game draws its text in pixel faces of its own, one for each font and
// size the layouts name, made at build time from their pixel rows
// (resources/fonts/) and compiled into the resources.

// The family of the face drawn for a font as the layouts name it ("MS Sans
// Serif" at 11 pixels is "Pelloway Sans 11"), loaded from the resources on
// first use; empty when no face is drawn for that family and size, or its
// face did not load.
QString FaceFamily(const QString& family, int pixels);

// A font as the layouts give it: a family and a height in pixels, drawn in
// its face without smoothing or hinting, so that each glyph pixel is one
// screen pixel at a scale of 1 and a whole block at 2 or 3, in the text's
// colour or its ground. A family or size with no face of its own, and any
// character a face does not draw, comes from the system's sans, drawn the
// same way.
QFont PixelFont(int pixels, bool bold = false, const QString& family = QStringLiteral("MS Sans Serif"));

} // namespace platform
