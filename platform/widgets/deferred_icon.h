#pragma once

#include <QIcon>
#include <QStyle>

namespace platform {

// A standard icon of a style that is made only when first drawn or measured:
// a style's icon reads its pictures at once, and the controls that carry
// these icons are seldom or never drawn before the first frame. `style` is
// the style to ask; without one, or once it is gone, the application's.
QIcon DeferredStandardIcon(QStyle::StandardPixmap which, QStyle* style = nullptr);

} // namespace platform
