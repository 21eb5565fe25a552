/*
 * Builds a font sized in pixels rather than points, bold on request.
 */
#include "platform/fonts.h"

namespace platform {

QFont PixelFont(int pixels, bool bold, const QString& family)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace platform
